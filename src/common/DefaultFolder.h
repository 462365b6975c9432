#pragma once
// The folder that save and CSV names without a folder default to.
#include <QString>

namespace quilvo::platform {

// appDir when a file can be created in it; else documents when that is an
// existing folder a file can be created in; else home. Each given and
// returned with a trailing separator.
QString ChooseDefaultFolder(const QString &appDir, const QString &documents, const QString &home);
// ChooseDefaultFolder over the user's documents folder and home folder, so a
// program installed where the user cannot write never proposes to write there.
QString DefaultFolder(const QString &appDir);

} // namespace quilvo::platform
