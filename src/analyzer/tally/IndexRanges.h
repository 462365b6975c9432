#pragma once
// An index of a text column walked in ranges, two at a time on two
// connections, its entries read from the file's pages where they can be.
#include "analyzer/logdb/ColumnSplit.h"
#include "analyzer/logdb/SqlCondition.h"
#include "analyzer/tally/HalvesScan.h"
#include "analyzer/tally/IndexPages.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/ValueFilter.h"
#include "common/ErrorReport.h"
#include <optional>
#include <utility>
#include <vector>

namespace quilvo {

// One walk of a text index: the entries within bounds that filter (SQL on
// the table's columns; empty for every one) keeps.
struct IndexWalkRange {
    TextBounds bounds;
    SqlCondition filter;
};

// The SQL condition on column of bounds.
SqlCondition BoundsCondition(const QString &column, const TextBounds &bounds);

// The NULLs, then the ranges of texts that splits (ascending) divide an
// index into: below the first split, between each two, from the last one up.
std::vector<TextBounds> SplitBounds(const QStringList &splits);

// Calls visit(IndexEntry) for each entry of column's index (of the column's
// name) within range, in the index's order: read from the file's pages for
// a range without a filter and a file IndexPages reads, else walked by
// SQLite. Where the page walk stops partway (a page or an entry it does not
// read, or what visit threw of its entries), rewind() undoes what visit did
// and SQLite walks the range again. Throws StepError, or what visit threw.
template <typename Visit, typename Rewind>
void WalkIndexEntries(TallySource &source, const QString &column, const IndexWalkRange &range, Visit &&visit,
                      Rewind &&rewind)
{
    if (range.filter.isEmpty()) {
        if (std::optional<IndexPages> pages = IndexPages::Open(source.handle(), column)) {
            try {
                pages->walk(range.bounds, visit);
                return;
            } catch (const StepError &) {
                rewind();
            }
        }
    }
    source.visitRecords(IndexWalk(column, SqlCondition::And(BoundsCondition(column, range.bounds), range.filter)),
                        [&visit](RecordValues row) {
                            const bool null = sqlite3_value_type(row[1]) == SQLITE_NULL;
                            visit(IndexEntry{ValueInt64(row, 0),
                                             null ? std::nullopt : std::optional(ValueText(row, 1))});
                        });
}

// The same for a visit that may see entries twice (it sets what an entry
// says, as a set or a table by rowid does): a second walk after a partial
// one sets the same again.
template <typename Visit>
void WalkIndexEntries(TallySource &source, const QString &column, const IndexWalkRange &range, Visit &&visit)
{
    WalkIndexEntries(source, column, range, std::forward<Visit>(visit), [] {});
}

// Splits column's index into kPartsInTurn ranges at texts sampled from the
// table (a group lies wholly in one range; NULLs go with the first) and calls
// work(connection, walks, values, range) for each, two at a time on two
// connections: walks are the parts of the index (within filter, or to be
// tested by values when not null) that make up the range, to be walked one
// after the other (WalkIndexEntries). filter must be empty, one that reads
// column only (ClientFilterColumn), tested once per text, or one the index
// covers (TallySource::indexCovers). Returns work's results in range order.
template <typename Work>
auto WalkIndexInRanges(TallySource &source, const QString &column, const SqlCondition &filter, Work work)
{
    const std::vector<TextBounds> bounds = SplitBounds(SampledSplitTexts(source.handle(), column, kPartsInTurn));
    const bool empty = source.lastRowid() <= 0;
    const bool byValue = !filter.isEmpty() && ClientFilterColumn(filter) == column;
    const SqlCondition sqlFilter = byValue ? SqlCondition{} : filter;
    // The NULLs' walk goes with the first range.
    return OnTwoConnectionsInTurn(source, kPartsInTurn, [&](TallySource &connection, int range) {
        std::vector<IndexWalkRange> walks;
        if (!empty && size_t(range) + 1 < bounds.size()) {
            if (range == 0)
                walks.push_back({bounds[0], sqlFilter});
            walks.push_back({bounds[size_t(range) + 1], sqlFilter});
        }
        std::optional<ValueFilter> values;
        if (byValue && !walks.empty())
            values.emplace(connection, column, filter);
        return work(connection, walks, values ? &*values : nullptr, range);
    });
}

} // namespace quilvo
