#pragma once
// Every program's writes of a whole file (CSV, save, the command line's
// output) refuse an existing target marked read-only alike.
#include <QString>

namespace quilvo {

// Throws StepError (file_error::kAccessDenied) when path is an existing file
// without any write permission, or one this user may not write.
void RefuseReadOnlyTarget(const QString &path);

} // namespace quilvo
