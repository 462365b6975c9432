/*
 * Suppresses tooltips on table cells and horizontal header sections whose text fits the space they
 * have. Cells are handled by a delegate and the header by an event filter, and both use the same
 * width test. When the text fits they hide the tip and consume the event; otherwise the event goes
 * on to Qt's normal tooltip handling.
 */
#include "common/gui/CutTextTips.h"
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>

namespace quilvo {

namespace {

// Room the style takes from a cell or section beside its text (margins, frame).
constexpr int kTextPadding = 12;

bool TextFits(const QString &text, const QFontMetrics &metrics, int width)
{
    // A text 88 pixels wide fits a width of 100 exactly, but not one of 99.
    return metrics.horizontalAdvance(text) + kTextPadding <= width;
}

class CutCellTipDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() == QEvent::ToolTip &&
            TextFits(index.data(Qt::DisplayRole).toString(), option.fontMetrics, option.rect.width())) {
            // A tip still showing from a neighbouring cell must go too, as consuming the event
            // alone would leave it on screen.
            QToolTip::hideText();
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};

class CutHeaderTipFilter final : public QObject {
public:
    // The header is also the parent, so the filter is destroyed with it and the stored pointer
    // does not outlive its target.
    explicit CutHeaderTipFilter(QHeaderView *header) : QObject(header), m_header(header) {}

    bool eventFilter(QObject * /*viewport*/, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const int section = m_header->logicalIndexAt(static_cast<QHelpEvent *>(event)->pos());
        // The pointer is beyond the last section, so there is no text to measure.
        if (section < 0)
            return false;
        const QString text = m_header->model()->headerData(section, m_header->orientation()).toString();
        if (!TextFits(text, m_header->fontMetrics(), m_header->sectionSize(section)))
            return false;
        QToolTip::hideText();
        return true;
    }

private:
    QHeaderView *m_header;
};

} // namespace

void ShowTipsOnlyWhenCut(QTableView &view)
{
    view.setTextElideMode(Qt::ElideRight);
    view.horizontalHeader()->setTextElideMode(Qt::ElideRight);
    // The view does not take ownership of a delegate, so passing it as the parent is what gets the
    // delegate freed.
    view.setItemDelegate(new CutCellTipDelegate(&view));
    // Tooltip events reach the viewport rather than the header itself, and their positions are in
    // the viewport coordinates that logicalIndexAt expects.
    view.horizontalHeader()->viewport()->installEventFilter(new CutHeaderTipFilter(view.horizontalHeader()));
}

} // namespace quilvo
