#include "analyzer/tally/UrlTally.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/tally/HalvesScan.h"
#include "analyzer/tally/RowidSet.h"
#include "analyzer/tally/TableSample.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/UrlGroupCounter.h"
#include <algorithm>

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

int CompareUrls(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return CompareNocase(int(x.size()), x.constData(), int(y.size()), y.constData());
}

// The tally's order: the busiest first, equal counts by URL as NOCASE orders them.
bool ComesFirst(const UrlCount &a, const UrlCount &b)
{
    if (a.count != b.count)
        return a.count > b.count;
    return CompareUrls(a.url, b.url) < 0;
}

// The groups in two URL ranges at once (a group lies wholly in one range);
// tally gives a range's groups in the tally's order.
template <typename Tally> std::vector<UrlCount> TallyInTwoRanges(TallySource &source, const QString &middle, Tally tally)
{
    const auto [lower, higher] = OnTwoConnections(source, {QStringLiteral("対象URL < ?"), {middle}},
                                                  {QStringLiteral("対象URL >= ?"), {middle}}, tally);
    std::vector<UrlCount> rows;
    rows.reserve(lower.size() + higher.size());
    std::merge(lower.begin(), lower.end(), higher.begin(), higher.end(), std::back_inserter(rows), &ComesFirst);
    return rows;
}

// The groups of the records in rows within range, walking the URL index:
// a group's entries lie together, ordered by rowid, so its first kept entry
// is its first record. Only kept entries' URLs are read.
std::vector<UrlCount> WalkUrlIndex(TallySource &source, const SqlCondition &range, const RowidSet &rows)
{
    std::vector<UrlCount> groups;
    std::string group;
    qint64 count = 0;
    const auto close = [&] {
        if (count > 0)
            groups.push_back({QString::fromUtf8(group.data(), qsizetype(group.size())), count});
    };
    source.forEachRow(IndexWalkSql(QStringLiteral("対象URL"), range), [&](sqlite3_stmt *row) {
        if (!rows.contains(sqlite3_column_int64(row, 0)))
            return;
        const std::string_view url = ColumnText(row, 1);
        if (count > 0 && CompareNocase(int(url.size()), url.data(), int(group.size()), group.data()) == 0) {
            ++count;
            return;
        }
        close();
        group.assign(url);
        count = 1;
    });
    close();
    std::stable_sort(groups.begin(), groups.end(),
                     [](const UrlCount &a, const UrlCount &b) { return a.count > b.count; });
    return groups;
}

// A filter that SQLite can answer only by reading every row keeps many of
// them: their rowids are gathered in two rowid halves at once, then the URL
// index is walked in two ranges at once, counting the kept entries. No
// record is fetched in URL order and no URL is hashed.
std::vector<UrlCount> CountBroadFilter(TallySource &source, const SqlCondition &filter, const QString &middle)
{
    const RowidSet rows = KeptRowids(source, filter);
    return TallyInTwoRanges(source, middle, [&rows](TallySource &s, const SqlCondition &range) {
        return WalkUrlIndex(s, range, rows);
    });
}

// A narrow filter's records (found through an index) counted by the program
// in two rowid halves at once, a hash per record.
std::vector<UrlCount> CountNarrowFilter(TallySource &source, const SqlCondition &filter)
{
    auto [lower, upper] = ScanInHalves<UrlGroupCounter>(source, filter, &UrlRowidScanSql, [] {
        return [](UrlGroupCounter &groups, sqlite3_stmt *row) {
            groups.add(ColumnText(row, 0), sqlite3_column_int64(row, 1));
        };
    });
    lower.merge(upper);
    return lower.ranked();
}

} // namespace

std::vector<UrlCount> RunUrlTally(TallySource &source, const SqlCondition &filter)
{
    // SQLite's own GROUP BY would fetch every row in URL order to test a filter.
    if (!filter.isEmpty() && !KeepsManyRecords(source, filter))
        return CountNarrowFilter(source, filter);
    const std::optional<QString> middle = SampledMiddleText(source, QStringLiteral("対象URL"));
    if (!middle)
        return Collect(source, UrlTallySql(filter));
    if (!filter.isEmpty())
        return CountBroadFilter(source, filter, *middle);
    return TallyInTwoRanges(source, *middle, [](TallySource &s, const SqlCondition &range) {
        return Collect(s, UrlTallySql(range));
    });
}

} // namespace quilvo
