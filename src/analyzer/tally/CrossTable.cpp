#include "analyzer/tally/CrossTable.h"
#include <algorithm>

namespace quilvo {

std::optional<qint64> CrossTable::cell(int row, int column) const
{
    const std::vector<std::pair<int, qint64>> &cells = rows[size_t(row)].cells;
    const auto found = std::lower_bound(cells.begin(), cells.end(), column,
                                        [](const std::pair<int, qint64> &c, int value) { return c.first < value; });
    if (found == cells.end() || found->first != column)
        return std::nullopt;
    return found->second;
}

QString CrossTotalHeading()
{
    return QStringLiteral("ｱｸｾｽ集計");
}

} // namespace quilvo
