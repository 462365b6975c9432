/*
 * Draws a small bar chart inside a sunken frame. setValues turns the values into bar tops in twips
 * and asks for a repaint; paintEvent then draws the captions, the rule and the rectangles from
 * barRect. Pixels are worked out from twips at each use, so the stored places do not depend on the
 * DPI.
 */
#include "analyzer/tally/ChartBox.h"
#include "common/Twips.h"
#include "analyzer/tally/WeekdayHourTally.h"
#include <QPainter>
#include <algorithm>

namespace quilvo {

// The number of bars is fixed here by barX. All tops start at barBottom, so no bar shows before
// setValues.
ChartBox::ChartBox(const ChartBoxLayout &layout, QWidget *parent)
    : QFrame(parent), m_layout(layout), m_tops(layout.barX.size(), layout.barBottom)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFixedSize(px(layout.width), px(layout.height));
}

int ChartBox::px(double twips) const
{
    return TwipsToPixels(twips, logicalDpiX());
}

void ChartBox::setValues(const QList<double> &values)
{
    const double largest = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    // A missing value counts as 0. Values beyond the last bar get no bar but still take part in
    // largest.
    for (int i = 0; i < m_tops.size(); ++i)
        m_tops[i] = ChartBarTop(values.value(i), largest, m_layout.barBottom, m_layout.barHeight);
    update();
}

QRect ChartBox::barRect(int i) const
{
    const int top = px(m_tops.at(i));
    const int bottom = px(m_layout.barBottom);
    // y grows downward, so a bar has height only when its top is the smaller number; a tiny value
    // can round to no pixels.
    if (top >= bottom)
        return {};
    // With 3 pixels the half is 1: a centre at pixel 50 covers 49 to 51.
    return QRect(px(m_layout.barX.at(i)) - kBarPixels / 2, top, kBarPixels, bottom - top);
}

void ChartBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int captionHeight = px(m_layout.ruleY);
    for (int i = 0; i < m_layout.captions.size(); ++i) {
        const int left = px(m_layout.barX.at(i) - m_layout.captionWidth / 2.0);
        painter.setPen(m_layout.captionColours.value(i, palette().color(QPalette::Text)));
        painter.drawText(QRect(left, 0, px(m_layout.captionWidth), captionHeight), Qt::AlignCenter,
                         m_layout.captions.at(i));
    }
    painter.setPen(palette().color(QPalette::Text));
    // drawLine includes its end point, hence the 1 taken off to stay inside the frame.
    painter.drawLine(frameWidth(), captionHeight, width() - frameWidth() - 1, captionHeight);
    for (int i = 0; i < m_tops.size(); ++i) {
        const QRect bar = barRect(i);
        if (!bar.isEmpty())
            painter.fillRect(bar, m_layout.barColours.at(i));
    }
}

} // namespace quilvo
