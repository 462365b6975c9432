/*
 * Sets up a read-only table that selects single rows, and moves its current row from the keyboard.
 * Keys come in through keyPressEvent when the grid has the focus, or through pageKey from a caller
 * that has asked TakesPreviewedKey about a key pressed in another control. Both ways end in
 * moveRows, which shifts the scroll bar and the current row together.
 */
#include "analyzer/browse/DataGrid.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace quilvo {

namespace {
constexpr int kLeastRows = 3;
} // namespace

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
}

bool DataGrid::TakesPreviewedKey(const QWidget &target, const QKeyEvent &key)
{
    // Arrow keys can arrive with KeypadModifier set, so that flag is masked out first; Shift, Ctrl
    // or Alt still rejects the key.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !IsPagingKey(key.key()))
        return false;
    const bool sideways = key.key() == Qt::Key_Left || key.key() == Qt::Key_Right;
    return !(sideways && qobject_cast<const QLineEdit *>(&target));
}

bool DataGrid::IsPagingKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

int DataGrid::visibleRows() const
{
    // The floor of 1 keeps the division below from dividing by zero.
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, viewport()->height() / rowHeight);
}

int DataGrid::fittingColumnWidth(int column, const QString &sample) const
{
    const QHeaderView *header = horizontalHeader();
    const QString title = model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
    const int headerMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // A little slack over the bare text, as a hand-sized column would have.
    const int slack = fontMetrics().averageCharWidth();
    const int headerWidth = header->fontMetrics().horizontalAdvance(title) + headerMargin;
    const int cellWidth = fontMetrics().horizontalAdvance(sample) + cellMargin;
    return std::max(headerWidth, cellWidth) + slack + (showGrid() ? 1 : 0);
}

QSize DataGrid::minimumSizeHint() const
{
    const QHeaderView *header = horizontalHeader();
    const int headerHeight = header->isHidden() ? 0 : header->sizeHint().height();
    const int barHeight =
        horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : horizontalScrollBar()->sizeHint().height();
    const int rowsHeight = kLeastRows * verticalHeader()->defaultSectionSize();
    return {QTableView::minimumSizeHint().width(), 2 * frameWidth() + headerHeight + rowsHeight + barHeight};
}

void DataGrid::pageKey(int key)
{
    // With 20 rows in view a page is 18, so two rows of the old view stay visible; with 3 or fewer
    // it is 1.
    const int page = std::max(1, visibleRows() - 2);
    switch (key) {
    case Qt::Key_PageUp:
        moveRows(-page);
        break;
    case Qt::Key_PageDown:
        moveRows(page);
        break;
    case Qt::Key_Up:
        moveRows(-1);
        break;
    case Qt::Key_Down:
        moveRows(1);
        break;
    default:
        break;
    }
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // Left and Right are accepted here too, although pageKey ignores them; passed on, they would
    // move the current cell sideways.
    if (IsPagingKey(event->key()) && event->modifiers() == Qt::NoModifier) {
        pageKey(event->key());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::moveRows(int delta)
{
    if (!model() || model()->rowCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    // Without a current cell the move counts from row 0 in the leftmost column in view;
    // logicalIndexAt gives -1 when there is no section, hence the floor of 0.
    const int column = current.isValid() ? current.column() : std::max(0, horizontalHeader()->logicalIndexAt(0));
    const int from = current.isValid() ? current.row() : 0;
    // The step shrinks near the ends: from row 95 of 100, a page of 18 stops at 99.
    const int to = std::clamp(from + delta, 0, model()->rowCount() - 1);
    // The bar moves by the same number of rows (it counts rows while the view scrolls per item),
    // so the current row keeps its place in the viewport.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + (to - from));
    setCurrentIndex(model()->index(to, column));
}

} // namespace quilvo
