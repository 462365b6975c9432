#pragma once
// A window program needs a display: on Linux without one Qt aborts, so the
// analyzer says what is missing and how to run it instead.
#include <QString>

namespace quilvo {

// The message for stderr when no display can be reached, else empty. A set
// platform name (QT_QPA_PLATFORM, e.g. offscreen) counts as a display.
QString MissingDisplayMessage(const QString &qpaPlatform, const QString &x11Display, const QString &waylandDisplay);
// The same from the environment; always empty outside Linux.
QString MissingDisplayMessage();

} // namespace quilvo
