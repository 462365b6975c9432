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

namespace {

// column's texts of rows spread over the table, in NOCASE order.
std::vector<std::string> SortedSamples(TallySource &source, const QString &column, int count)
{
    const qint64 last = source.lastRowid();
    std::vector<std::string> samples;
    if (last <= 0)
        return samples;
    const QString sql = QStringLiteral("SELECT %1 FROM WWW WHERE rowid >= ? LIMIT 1").arg(column);
    for (int i = 0; i < count; ++i) {
        source.forEachRow({sql, {1 + last * i / count}},
                          [&samples](sqlite3_stmt *row) { samples.emplace_back(ColumnText(row, 0)); });
    }
    std::sort(samples.begin(), samples.end(), [](const std::string &a, const std::string &b) {
        return CompareNocase(int(a.size()), a.data(), int(b.size()), b.data()) < 0;
    });
    return samples;
}

QString Text(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QStringList SampledSplitTexts(TallySource &source, const QString &column, int parts)
{
    const std::vector<std::string> samples = SortedSamples(source, column, 32 * parts - 1);
    QStringList splits;
    const std::string *previous = nullptr;
    for (int i = 1; i < parts && !samples.empty(); ++i) {
        const std::string &split = samples[samples.size() * size_t(i) / size_t(parts)];
        if (previous == nullptr ||
            CompareNocase(int(previous->size()), previous->data(), int(split.size()), split.data()) < 0)
            splits.append(Text(split));
        previous = &split;
    }
    return splits;
}

std::vector<SqlCondition> TextRanges(const QString &column, const QStringList &splits)
{
    std::vector<SqlCondition> ranges;
    for (qsizetype i = 0; i <= splits.size(); ++i) {
        SqlCondition range;
        if (i > 0)
            range = {column + QStringLiteral(" >= ?"), {splits[i - 1]}};
        if (i < splits.size())
            range = SqlCondition::And(range, {column + QStringLiteral(" < ?"), {splits[i]}});
        ranges.push_back(range);
    }
    return ranges;
}

} // namespace quilvo
