#include "analyzer/shell/MdiArrange.h"
#include <QMdiArea>
#include <QMdiSubWindow>

namespace quilvo {
namespace {

enum class Strip { Rows, Columns };

QList<QMdiSubWindow *> TileableWindows(QMdiArea &area)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : area.subWindowList(QMdiArea::CreationOrder)) {
        if (window->isVisible() && !window->isMinimized())
            windows.append(window);
    }
    return windows;
}

void Tile(QMdiArea &area, Strip strip)
{
    const QList<QMdiSubWindow *> windows = TileableWindows(area);
    if (windows.isEmpty())
        return;
    const QRect space = area.viewport()->rect();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *window = windows.at(i);
        if (window->isMaximized())
            window->showNormal();
        // Integer shares that add up to the whole area.
        if (strip == Strip::Rows) {
            const int top = space.height() * i / count;
            const int bottom = space.height() * (i + 1) / count;
            window->setGeometry(0, top, space.width(), bottom - top);
        } else {
            const int left = space.width() * i / count;
            const int right = space.width() * (i + 1) / count;
            window->setGeometry(left, 0, right - left, space.height());
        }
    }
}

} // namespace

void TileStacked(QMdiArea &area)
{
    Tile(area, Strip::Rows);
}

void TileSideBySide(QMdiArea &area)
{
    Tile(area, Strip::Columns);
}

void ArrangeIcons(QMdiArea &area)
{
    const QRect space = area.viewport()->rect();
    int x = 0;
    int bottom = space.height();
    for (QMdiSubWindow *window : area.subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > space.width()) {
            x = 0;
            bottom -= size.height();
        }
        window->move(x, bottom - size.height());
        x += size.width();
    }
}

} // namespace quilvo
