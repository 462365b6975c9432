/*
 * Lays counted cells out as a table in the order the two axes give. The cells are walked twice,
 * once to size each row and once to fill it, and each row is then sorted by column. Every key
 * number in cells needs a position in its axis.
 */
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
    // Counting sort: each row's cells sized first, then put in place.
    table.cellStart.assign(table.rows.size() + 1, 0);
    // Counts go one place further on, so the running sum turns them into starts: rows of 2, 0 and
    // 3 cells give 0, 2, 2, 5.
    cells.forEach([&](int row, int, qint64) { ++table.cellStart[size_t(rows.position[size_t(row)]) + 1]; });
    for (size_t i = 1; i < table.cellStart.size(); ++i)
        table.cellStart[i] += table.cellStart[i - 1];
    table.cells.resize(table.cellStart.back());
    // A copy, because filling advances these places while cellStart must keep the row bounds.
    std::vector<size_t> next(table.cellStart.begin(), table.cellStart.end() - 1);
    cells.forEach([&](int row, int column, qint64 count) {
        const auto target = size_t(rows.position[size_t(row)]);
        table.cells[next[target]++] = {columns.position[size_t(column)], count};
        table.rows[target].total += count;
    });
    // Cells arrive by column key number, not by position, and CrossTable::cell searches by
    // ascending position.
    for (size_t row = 0; row < table.rows.size(); ++row)
        std::sort(table.cells.begin() + qptrdiff(table.cellStart[row]), table.cells.begin() + qptrdiff(table.cellStart[row + 1]));
    return table;
}

} // namespace quilvo
