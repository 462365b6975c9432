/*
 * Converts between stored twips and window pixels, per axis; at 96 DPI a pixel is 15 twips, so a
 * width of 10290 becomes 686.
 */
#include "analyzer/shell/MainPlacement.h"
#include "common/Twips.h"
#include <QWidget>

namespace quilvo {

void ApplyPlacement(QWidget &window, const LoadPlacement &placement)
{
    const double dpiX = window.logicalDpiX();
    const double dpiY = window.logicalDpiY();
    const TwipsRect &r = placement.normal;
    // Position and size go in before the maximised state, so that they are what the window returns
    // to when restored.
    window.move(TwipsToPixels(r.left, dpiX), TwipsToPixels(r.top, dpiY));
    window.resize(TwipsToPixels(r.width, dpiX), TwipsToPixels(r.height, dpiY));
    if (placement.maximised)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

WindowShowState ShowStateOf(const QWidget &window)
{
    if (window.isMinimized())
        return WindowShowState::Minimised;
    if (window.isMaximized())
        return WindowShowState::Maximised;
    return WindowShowState::Normal;
}

// Reads the same quantities that move() and resize() set, frame position but inner size, so a
// stored placement does not drift by the frame's width.
TwipsRect CurrentPlacement(const QWidget &window)
{
    const double dpiX = window.logicalDpiX();
    const double dpiY = window.logicalDpiY();
    return {PixelsToTwips(window.x(), dpiX), PixelsToTwips(window.y(), dpiY), PixelsToTwips(window.width(), dpiX),
            PixelsToTwips(window.height(), dpiY)};
}

} // namespace quilvo
