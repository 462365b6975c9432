/*
 * Sizes a window first and then moves it, since the position depends on its final size.
 */
#include "common/gui/WindowCentre.h"
#include <QScreen>
#include <QWidget>

namespace quilvo {

QPoint OwnerCentre(const QWidget &owner)
{
    const QWidget &top = *owner.window();
    if (top.isMaximized() && top.screen())
        return top.screen()->availableGeometry().center();
    return top.frameGeometry().center();
}

void CentreOnOwner(QWidget &window)
{
    if (!window.parentWidget())
        return;
    window.adjustSize();
    // Subtracting the window's own centre gives its top-left corner: (500, 400) and a 201 × 101
    // window give (400, 350).
    window.move(OwnerCentre(*window.parentWidget()) - window.rect().center());
}

void CentreOnScreen(QWidget &window)
{
    window.adjustSize();
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace quilvo
