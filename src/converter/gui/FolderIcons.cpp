/*
 * Paints an open and a closed folder with QPainter at four pixel sizes and bundles each set into
 * one QIcon. Both pictures share the back, and the open one adds a sheet and a front flap. Each
 * icon is drawn on its first request and kept for later ones, so that request must come after the
 * GUI application object exists.
 */
#include "converter/gui/FolderIcons.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quilvo::converter {
namespace {

const QColor kOutline(0x80, 0x60, 0x00);
const QColor kBack(0xe0, 0xb0, 0x30);
const QColor kFront(0xff, 0xe0, 0x80);
const QColor kPaper(0xff, 0xff, 0xff);

// One picture on a 16-unit grid, scaled to size.
QPixmap Folder(int size, bool open)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 2: the back runs from pixel 3 to 27 and the outline is 2 pixels
    // wide.
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(QPen(kOutline, 1.0));
    // The back with its tab.
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(13.5, 5.0);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    painter.setBrush(kBack);
    painter.drawPath(back);
    if (!open)
        return pixmap;
    // A sheet showing inside and the front flap tilted down and forward.
    painter.setBrush(kPaper);
    // Painted before the flap, which starts at 8.5 and so covers the sheet's lower part.
    painter.drawRect(QRectF(3.5, 6.0, 8.5, 5.0));
    QPainterPath front;
    front.moveTo(4.0, 8.5);
    front.lineTo(15.5, 8.5);
    front.lineTo(13.0, 13.5);
    front.lineTo(1.5, 13.5);
    front.closeSubpath();
    painter.setBrush(kFront);
    painter.drawPath(front);
    return pixmap;
}

QIcon FolderIcon(bool open)
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48})
        icon.addPixmap(Folder(size, open));
    return icon;
}

} // namespace

QIcon OpenFolderIcon()
{
    static const QIcon icon = FolderIcon(true);
    return icon;
}

QIcon ClosedFolderIcon()
{
    static const QIcon icon = FolderIcon(false);
    return icon;
}

} // namespace quilvo::converter
