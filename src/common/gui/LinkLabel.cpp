/*
 * Styles the label once, in the constructor, and turns each left-button release into clicked,
 * whose receiver does the opening.
 */
#include "common/gui/LinkLabel.h"
#include <QMouseEvent>

namespace quilvo {

LinkLabel::LinkLabel(const QString &address, QWidget *parent) : QLabel(address, parent)
{
    // Plain text keeps an address that contains markup characters from being rendered as rich
    // text.
    setTextFormat(Qt::PlainText);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    setPalette(palette);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace quilvo
