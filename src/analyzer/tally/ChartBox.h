#pragma once
// One chart box of the weekday and hour chart: captions across the top, a
// rule under them, and one vertical bar per value, the tallest reaching the
// top of the bar area and the others in proportion. Places are twips from
// the top left of the box, drawn at the widget's logical DPI.
#include <QColor>
#include <QFrame>
#include <QList>
#include <QStringList>

namespace quilvo {

struct ChartBoxLayout {
    int width = 0, height = 0; // the box, twips
    QStringList captions;      // one per bar, centred over it
    QList<QColor> captionColours;
    int captionWidth = 0; // twips
    QList<int> barX;      // the centre line of each bar, twips
    QList<QColor> barColours;
    int ruleY = 180;
    int barBottom = 0; // twips; a bar of value 0 ends here
    int barHeight = 0; // twips from barBottom to the top of the tallest bar
};

class ChartBox : public QFrame {
    Q_OBJECT
public:
    static constexpr int kBarPixels = 3;

    explicit ChartBox(const ChartBoxLayout &layout, QWidget *parent = nullptr);

    // One value per bar; repaints.
    void setValues(const QList<double> &values);

    // The top end of bar i in twips; barBottom when it has no height.
    int barTop(int i) const { return m_tops.at(i); }
    // The rectangle bar i covers, pixels inside the box; empty for no bar.
    QRect barRect(int i) const;
    QColor barColour(int i) const { return m_layout.barColours.at(i); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int px(double twips) const;

    ChartBoxLayout m_layout;
    QList<int> m_tops;
};

} // namespace quilvo
