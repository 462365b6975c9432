#pragma once
// The log the guide's screenshots show: two weeks of a small web site in
// NCSA common log format, busy in office hours and quiet at the weekend,
// from office (192.168.*) and outside clients, with a few errors. The same
// bytes on every run, so the pictures change only when the windows do.
#include <QString>

namespace quilvo::guide {

// Writes the log to path; false when it cannot be written.
bool WriteSampleLog(const QString &path);

} // namespace quilvo::guide
