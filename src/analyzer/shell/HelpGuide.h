#pragma once
// The operation guide command: the guide document beside the program or in
// the installed documentation folder, opened with the shell, or the offer to
// fetch it from the download address.
#include "common/Platform.h"

namespace quilvo {

inline const QString kGuideFileName = QStringLiteral("quilvo.pdf");

// The guide beside the program (appDir, with its trailing separator), else
// the one in the documentation folder where the install puts it, relative to
// the installed program; empty when neither exists.
QString FindGuide(const QString &appDir);

// When no program opens the guide or the address, a box says so.
void OpenGuide(const QString &appDir, const QString &downloadAddress, const ShellOpener &open);

} // namespace quilvo
