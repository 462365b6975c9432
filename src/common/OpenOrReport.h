#pragma once
// The shell's "Open" that tells the user when nothing could open the target.
#include "common/Platform.h"

namespace quilvo {

// Opens target (a file or an address) with open; when no program could be
// started for it, says so in a stop box naming target and returns false.
bool OpenOrReport(const ShellOpener &open, const QString &target);

} // namespace quilvo
