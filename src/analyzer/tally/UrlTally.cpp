#include "analyzer/tally/UrlTally.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/tally/HalvesScan.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/UrlGroupCounter.h"
#include <algorithm>
#include <future>
#include <optional>

namespace quilvo {

namespace {

constexpr int kSamples = 63;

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

// A URL near the middle of the URL index, from a few rows spread over the
// table; nullopt for an empty table.
std::optional<QString> SampledMiddleUrl(TallySource &source)
{
    const qint64 last = source.lastRowid();
    if (last <= 0)
        return std::nullopt;
    std::vector<QString> samples;
    for (int i = 0; i < kSamples; ++i) {
        const qint64 rowid = 1 + last * i / kSamples;
        source.forEachRow({QStringLiteral("SELECT 対象URL FROM WWW WHERE rowid >= ? LIMIT 1"), {rowid}},
                          [&samples](sqlite3_stmt *row) {
                              const std::string_view url = ColumnText(row, 0);
                              samples.push_back(QString::fromUtf8(url.data(), qsizetype(url.size())));
                          });
    }
    if (samples.empty())
        return std::nullopt;
    std::sort(samples.begin(), samples.end(),
              [](const QString &a, const QString &b) { return CompareUrls(a, b) < 0; });
    return samples[samples.size() / 2];
}

// The whole table's groups in two URL ranges at once, the lower on source,
// the upper on a second connection; each range walks its part of the URL
// index, and a group lies wholly in one range.
std::vector<UrlCount> TallyInTwoRanges(TallySource &source, const QString &middle)
{
    std::future<std::vector<UrlCount>> upper = std::async(std::launch::async, [&source, middle] {
        TallySource second(source.path());
        return Collect(second, UrlTallySql({QStringLiteral("対象URL >= ?"), {middle}}));
    });
    std::vector<UrlCount> lower;
    try {
        lower = Collect(source, UrlTallySql({QStringLiteral("対象URL < ?"), {middle}}));
    } catch (...) {
        upper.wait();
        throw;
    }
    const std::vector<UrlCount> higher = upper.get();
    std::vector<UrlCount> rows;
    rows.reserve(lower.size() + higher.size());
    std::merge(lower.begin(), lower.end(), higher.begin(), higher.end(), std::back_inserter(rows), &ComesFirst);
    return rows;
}

// A filter's records counted by the program in two rowid halves at once:
// SQLite would either fetch every row in URL order to test it or sort the
// kept records, both many times slower than one pass and a hash per record.
std::vector<UrlCount> CountFilteredRecords(TallySource &source, const SqlCondition &filter)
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
    if (!filter.isEmpty())
        return CountFilteredRecords(source, filter);
    const std::optional<QString> middle = SampledMiddleUrl(source);
    if (!middle)
        return Collect(source, UrlTallySql(filter));
    return TallyInTwoRanges(source, *middle);
}

} // namespace quilvo
