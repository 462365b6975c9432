#pragma once
// A grouped count pivoted: one row per row key, one column per distinct
// column key, a cell where at least one record falls, and each row's total.
// Memory grows with the rows, the columns and the filled cells only.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

namespace quilvo {

struct CrossTable {
    struct Row {
        QString key;
        qint64 total = 0;                          // the sum of the row's cells
        std::vector<std::pair<int, qint64>> cells; // (column, count > 0), columns ascending
    };

    QString rowHeading;         // "ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ" or "対象URL"
    QStringList columnHeadings; // the pivot columns, ordered by their value
    std::vector<Row> rows;      // ordered by key as the database orders the column

    // The count at (row, pivot column); nullopt for an empty cell.
    std::optional<qint64> cell(int row, int column) const;
};

// The heading of the row total column of both cross tables.
QString CrossTotalHeading(); // "ｱｸｾｽ集計"

} // namespace quilvo
