/*
 * Estimates where to cut a text column by sampling rows instead of reading the whole table.
 * SortedSamples probes evenly spaced rowids and sorts the texts found, SampledSplitTexts picks
 * evenly spaced ones among them, and TextRanges turns the picks into conditions. Sorting and
 * duplicate checks both use CompareNocase, so the splits ascend in the order the ranges rely on.
 */
#include "analyzer/logdb/ColumnSplit.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/SqliteCalls.h"
#include <algorithm>
#include <string>

namespace quilvo {

namespace {

// Steps statement to its first row; false when it has none. Throws StepError.
bool FirstRow(sqlite3 *db, sqlite3_stmt *statement)
{
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        ThrowSqliteError(db, QStringLiteral("cannot sample the table WWW"));
    return rc == SQLITE_ROW;
}

qint64 LastRowid(sqlite3 *db)
{
    const SqliteStatement last =
        PrepareSql(db, "SELECT MAX(rowid) FROM WWW", QStringLiteral("cannot sample the table WWW"));
    // MAX over an empty table still returns a row, holding NULL, which reads as 0.
    return FirstRow(db, last.get()) ? sqlite3_column_int64(last.get(), 0) : 0;
}

// column's texts of count rows spread over the table, in NOCASE order; a
// NULL reads as empty text.
std::vector<std::string> SortedSamples(sqlite3 *db, const QString &column, int count)
{
    std::vector<std::string> samples;
    const qint64 last = LastRowid(db);
    if (last <= 0)
        return samples;
    // The >= lets a probe that hits a gap in the rowids take a later row. A column name cannot be
    // bound, so it goes into the SQL text.
    const QByteArray sql = QStringLiteral("SELECT %1 FROM WWW WHERE rowid >= ? LIMIT 1").arg(column).toUtf8();
    const SqliteStatement sample = PrepareSql(db, sql.constData(), QStringLiteral("cannot sample the table WWW"));
    for (int i = 0; i < count; ++i) {
        // A statement that has been stepped must be reset before it accepts a new binding.
        sqlite3_reset(sample.get());
        // Probes run from 1 and stay within last: with last 1000 and count 127, the final one is 1
        // + 126000 / 127 = 993.
        sqlite3_bind_int64(sample.get(), 1, 1 + last * i / count);
        if (!FirstRow(db, sample.get()))
            continue;
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(sample.get(), 0));
        // Copied, because SQLite's text pointer does not survive the next reset.
        samples.emplace_back(text == nullptr ? "" : text, size_t(sqlite3_column_bytes(sample.get(), 0)));
    }
    std::sort(samples.begin(), samples.end(), [](const std::string &a, const std::string &b) {
        return CompareNocase(int(a.size()), a.data(), int(b.size()), b.data()) < 0;
    });
    return samples;
}

} // namespace

QStringList SampledSplitTexts(sqlite3 *db, const QString &column, int parts)
{
    const std::vector<std::string> samples = SortedSamples(db, column, 32 * parts - 1);
    QStringList splits;
    const std::string *previous = nullptr;
    for (int i = 1; i < parts && !samples.empty(); ++i) {
        // With 4 parts and all 127 samples found, this picks indexes 31, 63 and 95, leaving 31
        // samples in each part.
        const std::string &split = samples[samples.size() * size_t(i) / size_t(parts)];
        // A frequent text can be picked several times; repeating it would produce an empty range.
        if (previous == nullptr ||
            CompareNocase(int(previous->size()), previous->data(), int(split.size()), split.data()) < 0)
            splits.append(QString::fromUtf8(split.data(), qsizetype(split.size())));
        previous = &split;
    }
    return splits;
}

std::vector<SqlCondition> TextRanges(const QString &column, const QStringList &splits)
{
    std::vector<SqlCondition> ranges;
    // One more range than splits: "b" and "m" give < b, >= b and < m, and >= m. A text equal to a
    // split falls only into the range that starts there.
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
