/*
 * Decides whether to tell the user that no display is available. The overload with parameters
 * holds the rule and touches no environment, and the other one feeds it the real variables.
 */
#include "analyzer/shell/DisplayCheck.h"
#include <QtGlobal>

namespace quilvo {

QString MissingDisplayMessage(const QString &qpaPlatform, const QString &x11Display, const QString &waylandDisplay)
{
    // One non-empty value is enough; whether that display answers is not tried.
    if (!qpaPlatform.isEmpty() || !x11Display.isEmpty() || !waylandDisplay.isEmpty())
        return {};
    return QStringLiteral("quilvo-n: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                          "The analyzer is a window program and needs a display. Without one, run it\n"
                          "in a virtual X server:\n"
                          "  xvfb-run -a quilvo-n FILES\n");
}

QString MissingDisplayMessage()
{
#ifdef Q_OS_LINUX
    // An unset variable reads as empty here, so unset and empty are treated alike.
    return MissingDisplayMessage(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                                 qEnvironmentVariable("WAYLAND_DISPLAY"));
#else
    return {};
#endif
}

} // namespace quilvo
