#include "analyzer/shell/MainStatusBar.h"
#include <QFrame>
#include <QPainter>
#include <algorithm>

namespace quilvo {

// A sunken panel whose text asks for its full width but can shrink to a few
// characters; what does not fit is elided.
class StatusPanel : public QFrame {
public:
    // first: the panel to its left whose whole text comes first (null: none),
    // so this one asks for what that leaves, and at least an eighth of the bar.
    StatusPanel(QWidget *parent, const char *name, const StatusPanel *first) : QFrame(parent), m_first(first)
    {
        setObjectName(QLatin1String(name));
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setContentsMargins(4, 0, 4, 0);
    }

    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        m_text = text;
        setToolTip(text);
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const int bar = parentWidget()->width();
        const int share = m_first ? std::max(bar / 8, bar - m_first->wholeWidth() - kRoomBeside) : bar;
        return withFrame(std::min(fontMetrics().horizontalAdvance(m_text), share));
    }
    // The width that shows the whole text.
    int wholeWidth() const { return withFrame(fontMetrics().horizontalAdvance(m_text)).width(); }
    QSize minimumSizeHint() const override { return withFrame(fontMetrics().horizontalAdvance(QStringLiteral("…"))); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_text, Qt::ElideRight, area.width()));
    }

private:
    QSize withFrame(int textWidth) const
    {
        const QMargins margins = contentsMargins();
        const int frame = 2 * frameWidth();
        return {textWidth + margins.left() + margins.right() + frame,
                fontMetrics().height() + margins.top() + margins.bottom() + frame};
    }

    // The bar's spacing and size grip beside the panels.
    static constexpr int kRoomBeside = 48;

    QString m_text;
    const StatusPanel *m_first;
};

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent), m_panel1(new StatusPanel(this, "panel1", nullptr)),
      m_panel2(new StatusPanel(this, "panel2", m_panel1))
{
    setObjectName(QStringLiteral("sbStatusBar"));
    // Permanent panels: a passing status tip never hides them.
    addPermanentWidget(m_panel1, 1);
    addPermanentWidget(m_panel2);
}

void MainStatusBar::resizeEvent(QResizeEvent *event)
{
    // The panels' wishes follow the bar's width: the save file text never
    // crowds out the record counts.
    m_panel1->updateGeometry();
    m_panel2->updateGeometry();
    QStatusBar::resizeEvent(event);
}

void MainStatusBar::SetPanel1(const QString &text)
{
    m_panel1->setText(text);
    m_panel2->updateGeometry(); // its room follows panel 1's text
}

void MainStatusBar::SetPanel2(const QString &text)
{
    m_panel2->setText(text);
}

QString MainStatusBar::Panel1() const
{
    return m_panel1->text();
}

QString MainStatusBar::Panel2() const
{
    return m_panel2->text();
}

} // namespace quilvo
