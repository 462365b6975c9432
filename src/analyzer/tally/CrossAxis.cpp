#include "analyzer/tally/CrossAxis.h"
#include <algorithm>

namespace quilvo {

CrossTable AssembleCrossTable(const QString &rowHeading, const CellCounter &cells, const CrossAxis &rows,
                              const CrossAxis &columns)
{
    CrossTable table;
    table.rowHeading = rowHeading;
    table.columnHeadings = columns.headings;
    table.rows.resize(size_t(rows.headings.size()));
    for (size_t i = 0; i < table.rows.size(); ++i)
        table.rows[i].key = rows.headings[qsizetype(i)];
    cells.forEach([&](int row, int column, qint64 count) {
        CrossTable::Row &target = table.rows[size_t(rows.position[size_t(row)])];
        target.cells.emplace_back(columns.position[size_t(column)], count);
        target.total += count;
    });
    for (CrossTable::Row &row : table.rows)
        std::sort(row.cells.begin(), row.cells.end());
    return table;
}

} // namespace quilvo
