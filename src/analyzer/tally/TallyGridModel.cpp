/*
 * Feeds a Qt view from a grid that may not exist yet: until one is set, the model has no rows or
 * columns and sorting does nothing. A new grid is announced as a reset and a sort as a layout
 * change, and the grid is altered only between the two calls or signals of its pair. Texts come
 * from the grid whenever the view asks.
 */
#include "analyzer/tally/TallyGridModel.h"

namespace quilvo {

TallyGridModel::TallyGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void TallyGridModel::setGrid(TallyGrid grid)
{
    beginResetModel();
    m_grid.emplace(std::move(grid));
    endResetModel();
}

void TallyGridModel::sortRows(int column, SortDirection direction)
{
    if (!m_grid || column < 0 || column >= m_grid->columnCount())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the first signal, because views may create persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    m_grid->sortRows(column, direction);
    // Rows are not tracked through the sort: persistent indexes become invalid.
    changePersistentIndexList(before, QModelIndexList(before.size()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TallyGridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() || !m_grid ? 0 : m_grid->rowCount();
}

int TallyGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_grid ? 0 : m_grid->columnCount();
}

QVariant TallyGridModel::data(const QModelIndex &index, int role) const
{
    if (!m_grid || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // The tip carries the whole text of a cell the column cuts.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_grid->cellText(index.row(), index.column());
    // Every column after the key holds counts.
    if (role == Qt::TextAlignmentRole && index.column() > 0)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TallyGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_grid || (role != Qt::DisplayRole && role != Qt::ToolTipRole) || orientation != Qt::Horizontal || section < 0 ||
        section >= m_grid->columnCount())
        return {};
    return m_grid->headerText(section);
}

} // namespace quilvo
