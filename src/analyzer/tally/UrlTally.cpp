#include "analyzer/tally/UrlTally.h"
#include "analyzer/logdb/ColumnSplit.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/tally/HalvesScan.h"
#include "analyzer/tally/IndexRanges.h"
#include "analyzer/tally/RowidSet.h"
#include "analyzer/tally/TableSample.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/TallyTexts.h"
#include "analyzer/tally/UrlGroupCounter.h"
#include <algorithm>
#include <iterator>

namespace quilvo {

namespace {

std::vector<UrlCount> Collect(TallySource &source, const BoundSql &query)
{
    std::vector<UrlCount> rows;
    source.forEachRow(query, [&rows](sqlite3_stmt *row) {
        const std::string_view url = ColumnText(row, 0);
        rows.push_back({QString::fromUtf8(url.data(), qsizetype(url.size())), sqlite3_column_int64(row, 1)});
    });
    return rows;
}

// The groups of the records in rows (every record for null) within range in
// NOCASE order, walking the URL index: a group's entries lie together,
// ordered by rowid, so its first kept entry is its first record. Only kept
// entries' URLs are read.
std::vector<UrlCount> WalkUrlIndex(TallySource &source, const TextBounds &range, const RowidSet *rows)
{
    std::vector<UrlCount> groups;
    std::string group;
    qint64 count = 0;
    const auto close = [&] {
        if (count > 0)
            groups.push_back({QString::fromUtf8(group.data(), qsizetype(group.size())), count});
    };
    auto add = [&](const IndexEntry &entry) {
        if (rows != nullptr && !rows->contains(entry.rowid))
            return;
        const std::string_view url = entry.text.value_or(std::string_view());
        const int order = count > 0 ? CompareNocase(int(url.size()), url.data(), int(group.size()), group.data()) : 1;
        if (order == 0) {
            ++count;
            return;
        }
        if (order < 0) // a group must come whole: SQLite does not promise a scan's order
            throw IndexOrderError(QStringLiteral("対象URL"));
        close();
        group.assign(url);
        count = 1;
    };
    const auto rewind = [&] {
        groups.clear();
        count = 0;
    };
    WalkIndexEntries(source, QStringLiteral("対象URL"), {range, {}}, add, rewind);
    close();
    return groups;
}

// The groups of the records in rows (every record for null) in URL ranges
// two at a time (a group lies wholly in one range; the NULL URLs, which no
// text range holds, come first), by count descending. The ranges come in
// NOCASE order, so a stable sort by count alone keeps equal counts in it.
std::vector<UrlCount> TallyInRanges(TallySource &source, const QStringList &splits, const RowidSet *rows)
{
    const std::vector<TextBounds> ranges = SplitBounds(splits);
    std::vector<std::vector<UrlCount>> parts =
        OnTwoConnectionsInTurn(source, int(ranges.size()), [&ranges, rows](TallySource &connection, int part) {
            return WalkUrlIndex(connection, ranges[size_t(part)], rows);
        });
    size_t count = 0;
    for (const std::vector<UrlCount> &part : parts)
        count += part.size();
    std::vector<UrlCount> ranked;
    ranked.reserve(count);
    for (std::vector<UrlCount> &part : parts)
        std::move(part.begin(), part.end(), std::back_inserter(ranked));
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const UrlCount &a, const UrlCount &b) { return a.count > b.count; });
    return ranked;
}

// A filter that keeps many records, or that SQLite answers only by reading
// every row: the rowids are gathered first (KeptRowids), then the URL index
// is walked in ranges two at a time, counting the kept entries. No record is
// fetched in URL order and no URL is hashed.
std::vector<UrlCount> CountBroadFilter(TallySource &source, const SqlCondition &filter, const QStringList &splits)
{
    const RowidSet rows = KeptRowids(source, filter);
    return TallyInRanges(source, splits, &rows);
}

// A narrow filter's records (found through an index) counted by the program
// in two rowid halves at once, a hash per record.
std::vector<UrlCount> CountNarrowFilter(TallySource &source, const SqlCondition &filter)
{
    auto [lower, upper] = ScanInHalves<UrlGroupCounter>(source, filter, &UrlRowidScan, [] {
        return [](UrlGroupCounter &groups, RecordValues row) {
            groups.add(ValueText(row, 0), ValueInt64(row, 1));
        };
    });
    lower.merge(upper);
    return lower.ranked();
}

} // namespace

std::vector<UrlCount> RunUrlTally(TallySource &source, const SqlCondition &filter)
{
    const ReadSnapshot snapshot(source); // one state of the file, for both connections
    // SQLite's own GROUP BY would fetch every row in URL order to test a
    // filter; without the URL index (an aborted import) there is no order to walk.
    const bool urlIndex = source.hasIndex(QStringLiteral("対象URL"));
    if (!filter.isEmpty() && (!urlIndex || !FilterReadsMostOfTable(source, filter)))
        return CountNarrowFilter(source, filter);
    const QStringList splits =
        urlIndex ? SampledSplitTexts(source.handle(), QStringLiteral("対象URL"), kPartsInTurn) : QStringList();
    if (splits.isEmpty())
        return Collect(source, UrlTallySql(filter));
    if (!filter.isEmpty())
        return CountBroadFilter(source, filter, splits);
    return TallyInRanges(source, splits, nullptr);
}

} // namespace quilvo
