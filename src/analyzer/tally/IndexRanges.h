#pragma once
// An index of a text column walked in ranges, two at a time on two
// connections.
#include "analyzer/logdb/ColumnSplit.h"
#include "analyzer/logdb/SqlCondition.h"
#include "analyzer/tally/HalvesScan.h"
#include "analyzer/tally/ValueFilter.h"
#include <optional>
#include <vector>

namespace quilvo {

// Splits column's index into kPartsInTurn ranges at texts sampled from the
// table (a group lies wholly in one range; NULLs go with the first) and calls
// work(connection, walks, values, range) for each, two at a time on two
// connections: walks are the conditions (within filter, or to be tested by
// values when not null) whose index entries make up the range, to be walked
// one after the other. filter must be empty, one that reads column only
// (ClientFilterColumn), tested once per text, or one the index covers
// (TallySource::indexCovers). Returns work's results in range order.
template <typename Work>
auto WalkIndexInRanges(TallySource &source, const QString &column, const SqlCondition &filter, Work work)
{
    const QStringList splits = SampledSplitTexts(source.handle(), column, kPartsInTurn);
    const bool empty = source.lastRowid() <= 0;
    const bool byValue = !filter.isEmpty() && ClientFilterColumn(filter) == column;
    const SqlCondition sqlFilter = byValue ? SqlCondition{} : filter;
    const std::vector<SqlCondition> ranges = TextRanges(column, splits);
    return OnTwoConnectionsInTurn(source, kPartsInTurn, [&](TallySource &connection, int range) {
        std::vector<SqlCondition> walks;
        if (!empty && size_t(range) < ranges.size()) {
            if (range == 0 && !splits.isEmpty())
                walks.push_back(SqlCondition::And({column + QStringLiteral(" IS NULL"), {}}, sqlFilter));
            walks.push_back(SqlCondition::And(ranges[size_t(range)], sqlFilter));
        }
        std::optional<ValueFilter> values;
        if (byValue && !walks.empty())
            values.emplace(connection, column, filter);
        return work(connection, walks, values ? &*values : nullptr, range);
    });
}

} // namespace quilvo
