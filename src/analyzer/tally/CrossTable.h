#pragma once
// A grouped count pivoted: one row per row key, one column per distinct
// column key, a cell where at least one record falls, and each row's total.
// Memory grows with the rows, the columns and the filled cells only; the
// cells of all rows lie in one array (a cross table has millions).
#include "analyzer/tally/LargeArray.h"
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quilvo {

struct CrossTable {
    using Cell = std::pair<int, qint64>; // (column, count > 0)
    struct Row {
        QString key;
        qint64 total = 0; // the sum of the row's cells
    };

    QString rowHeading;         // "ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ" or "対象URL"
    QStringList columnHeadings; // the pivot columns, ordered by their value
    std::vector<Row> rows;      // ordered by key as the database orders the column
    // Row r's cells are cells[cellStart[r] .. cellStart[r + 1]), columns ascending.
    std::vector<size_t> cellStart{0};
    LargeArray<Cell> cells;

    std::span<const Cell> cellsOf(int row) const
    {
        return {cells.data() + cellStart[size_t(row)], cells.data() + cellStart[size_t(row) + 1]};
    }
    // The count at (row, pivot column); nullopt for an empty cell.
    std::optional<qint64> cell(int row, int column) const;
};

// The heading of the row total column of both cross tables.
QString CrossTotalHeading(); // "ｱｸｾｽ集計"

} // namespace quilvo
