/*
 * Turns the target into a URL for the desktop services; an invalid URL gives false without an
 * attempt.
 */
#include "common/gui/ShellOpen.h"
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace quilvo::platform {

bool OpenWithShell(const QString &target)
{
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace quilvo::platform
