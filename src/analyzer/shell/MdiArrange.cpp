#include "analyzer/shell/MdiArrange.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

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

// Start and length of part index when length is cut into parts integer shares
// that add up to the whole.
std::pair<int, int> Share(int length, int index, int parts)
{
    const int start = length * index / parts;
    return {start, length * (index + 1) / parts - start};
}

// The largest least extent (height for rows, width for columns) of the windows.
int LeastExtent(const QList<QMdiSubWindow *> &windows, Strip strip)
{
    int least = 1;
    for (const QMdiSubWindow *window : windows) {
        const QSize size = window->minimumSizeHint().expandedTo(window->minimumSize());
        least = std::max(least, strip == Strip::Rows ? size.height() : size.width());
    }
    return least;
}

void Tile(QMdiArea &area, Strip strip)
{
    const QList<QMdiSubWindow *> windows = TileableWindows(area);
    if (windows.isEmpty())
        return;
    for (QMdiSubWindow *window : windows) {
        if (window->isMaximized())
            window->showNormal();
    }
    const QRect space = area.viewport()->rect();
    const bool rows = strip == Strip::Rows;
    const int along = rows ? space.height() : space.width();
    const int across = rows ? space.width() : space.height();
    const int count = int(windows.size());
    // Windows squeezed below their least size would show no rows: when they do
    // not all fit in one strip, they wrap into further strips side by side.
    const int perStrip = std::clamp(along / LeastExtent(windows, strip), 1, count);
    const int strips = (count + perStrip - 1) / perStrip;
    for (int i = 0; i < count; ++i) {
        const int stripIndex = i / perStrip;
        const int inThisStrip = std::min(perStrip, count - stripIndex * perStrip);
        const auto [alongStart, alongLength] = Share(along, i % perStrip, inThisStrip);
        const auto [acrossStart, acrossLength] = Share(across, stripIndex, strips);
        if (rows)
            windows.at(i)->setGeometry(acrossStart, alongStart, acrossLength, alongLength);
        else
            windows.at(i)->setGeometry(alongStart, acrossStart, alongLength, acrossLength);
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
