#pragma once
// The operation guide command: the guide document beside the program, opened
// with the shell, or the offer to fetch it from the download address.
#include "common/Platform.h"

namespace quilvo {

inline const QString kGuideFileName = QStringLiteral("quilvo.pdf");

// appDir with its trailing separator. Opening errors are ignored.
void OpenGuide(const QString &appDir, const QString &downloadAddress, const ShellOpener &open);

} // namespace quilvo
