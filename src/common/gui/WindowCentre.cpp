/*
 * Sizes a window first, then moves it so that its middle meets that of its owner or screen.
 */
#include "common/gui/WindowCentre.h"
#include <QScreen>
#include <QWidget>

namespace quilvo {

void CentreOnOwner(QWidget &window)
{
    if (!window.parentWidget())
        return;
    window.adjustSize();
    // The parent may be a child widget, hence its top-level window's frame.
    window.move(window.parentWidget()->window()->frameGeometry().center() - window.rect().center());
}

void CentreOnScreen(QWidget &window)
{
    window.adjustSize();
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace quilvo
