/*
 * Finds a single count by binary search within its row and supplies the total column's heading.
 */
#include "analyzer/tally/CrossTable.h"
#include <algorithm>

namespace quilvo {

std::optional<qint64> CrossTable::cell(int row, int column) const
{
    const std::span<const Cell> rowCells = cellsOf(row);
    const auto found = std::lower_bound(rowCells.begin(), rowCells.end(), column,
                                        [](const Cell &c, int value) { return c.first < value; });
    // lower_bound stops at the first column not below the wanted one: among 1, 4, 7 a search for 5
    // stops at 7, so the cell is empty.
    if (found == rowCells.end() || found->first != column)
        return std::nullopt;
    return found->second;
}

QString CrossTotalHeading()
{
    return QStringLiteral("ｱｸｾｽ集計");
}

} // namespace quilvo
