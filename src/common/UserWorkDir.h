#pragma once
// The folder of this user's working files and single-instance lock.
#include <QString>

namespace quilvo::platform {

// On Windows tempDir itself (the user's own TEMP). Elsewhere the folder
// "quilvo-" + the user id inside tempDir, made when missing, which only its
// owner may enter (mode 0700; a folder of ours with a wider mode is narrowed).
// A link, a file or another user's folder under that name is never used:
// throws StepError (file_error::kAccessDenied) naming it. The result ends in a
// separator.
QString UserWorkDirIn(const QString &tempDir);

} // namespace quilvo::platform
