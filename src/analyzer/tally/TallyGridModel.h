#pragma once
// The table model of a grid tally window: a read-only view of one TallyGrid,
// so the window shows exactly the texts that TallyGrid gives (as the command
// line does). Cells are computed on request; nothing is stored per cell.
#include "analyzer/tally/TallyGrid.h"
#include <QAbstractTableModel>
#include <optional>

namespace quilvo {

class TallyGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TallyGridModel(QObject *parent = nullptr);

    // Replaces the whole result (a model reset: the view's columns start over).
    void setGrid(TallyGrid grid);
    // Reorders the rows in place (a layout change: column widths stay).
    void sortRows(int column, SortDirection direction);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::optional<TallyGrid> m_grid; // empty until the first run
};

} // namespace quilvo
