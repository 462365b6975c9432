#pragma once
// The system shell's "Open" for a document or an address: the desktop's
// default viewer or browser. Part of the platform layer, on the GUI side
// because the desktop services belong to Qt's GUI module.
#include "common/Platform.h"

namespace quilvo::platform {

// A ShellOpener. An existing local file opens as a file; anything else as an address.
bool OpenWithShell(const QString &target);

} // namespace quilvo::platform
