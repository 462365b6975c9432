#include "analyzer/tally/TableSample.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/tally/TallySource.h"
#include <algorithm>
#include <string>
#include <vector>

namespace quilvo {

bool KeepsManyRecords(TallySource &source, const SqlCondition &filter)
{
    constexpr int kRuns = 32;
    constexpr qint64 kRunRows = 128;
    const qint64 last = source.lastRowid();
    qint64 looked = 0;
    qint64 kept = 0;
    for (int i = 0; i < kRuns; ++i) {
        const qint64 first = 1 + last * i / kRuns;
        const SqlCondition run{QStringLiteral("rowid >= ? AND rowid < ?"), {first, first + kRunRows}};
        source.forEachRow({QStringLiteral("SELECT COUNT(*), SUM(%1) FROM WWW WHERE %2").arg(filter.text, run.text),
                           filter.values + run.values},
                          [&](sqlite3_stmt *row) {
                              looked += sqlite3_column_int64(row, 0);
                              kept += sqlite3_column_int64(row, 1);
                          });
    }
    return kept * 4 >= looked && looked > 0;
}

std::optional<QString> SampledMiddleText(TallySource &source, const QString &column)
{
    constexpr int kSamples = 63;
    const qint64 last = source.lastRowid();
    if (last <= 0)
        return std::nullopt;
    std::vector<std::string> samples;
    const QString sql = QStringLiteral("SELECT %1 FROM WWW WHERE rowid >= ? LIMIT 1").arg(column);
    for (int i = 0; i < kSamples; ++i) {
        source.forEachRow({sql, {1 + last * i / kSamples}},
                          [&samples](sqlite3_stmt *row) { samples.emplace_back(ColumnText(row, 0)); });
    }
    if (samples.empty())
        return std::nullopt;
    std::sort(samples.begin(), samples.end(), [](const std::string &a, const std::string &b) {
        return CompareNocase(int(a.size()), a.data(), int(b.size()), b.data()) < 0;
    });
    const std::string &middle = samples[samples.size() / 2];
    return QString::fromUtf8(middle.data(), qsizetype(middle.size()));
}

} // namespace quilvo
