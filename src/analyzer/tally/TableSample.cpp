/*
 * Judges a filter and the spread of the rowids by counting records in short runs across the table,
 * and reads SQLite's query plan to learn whether a filter scans. The sampled judgements are
 * estimates.
 */
#include "analyzer/tally/TableSample.h"
#include "analyzer/tally/TallySource.h"
#include <algorithm>

namespace quilvo {

namespace {

constexpr int kRuns = 32;
constexpr qint64 kRunRows = 128;

struct SampledRows {
    qint64 looked = 0; // the rows in the runs
    qint64 kept = 0;   // those of them the filter keeps
};

// Runs of kRunRows rowids at kRuns places spread over the table.
SampledRows SampleRuns(TallySource &source, const SqlCondition &filter, qint64 last)
{
    SampledRows sample;
    for (int i = 0; i < kRuns; ++i) {
        // With last = 3200 the runs start at 1, 101, 201 and so on up to 3101. Multiplying before
        // dividing spreads the remainder over the runs.
        const qint64 first = 1 + last * i / kRuns;
        const SqlCondition run{QStringLiteral("rowid >= ? AND rowid < ?"), {first, first + kRunRows}};
        // The filter's placeholders come first in the text, so its values are bound first. SUM is
        // NULL for a run without rows, which reads as 0.
        source.forEachRow({QStringLiteral("SELECT COUNT(*), SUM(%1) FROM WWW WHERE %2").arg(filter.text, run.text),
                           filter.values + run.values},
                          [&](sqlite3_stmt *row) {
                              sample.looked += sqlite3_column_int64(row, 0);
                              sample.kept += sqlite3_column_int64(row, 1);
                          });
    }
    return sample;
}

} // namespace

bool KeepsManyRecords(TallySource &source, const SqlCondition &filter)
{
    const SampledRows sample = SampleRuns(source, filter, source.lastRowid());
    // Of 1000 rows looked at, 250 kept are enough. An empty sample gives false, though 0 >= 0
    // holds.
    return sample.kept * 4 >= sample.looked && sample.looked > 0;
}

bool FilterScansTable(TallySource &source, const SqlCondition &filter)
{
    const QStringList plan =
        source.queryPlan({QStringLiteral("SELECT rowid FROM WWW WHERE ") + filter.text, filter.values});
    return std::any_of(plan.begin(), plan.end(), [](const QString &line) { return line.startsWith(QLatin1String("SCAN")); });
}

bool FilterReadsMostOfTable(TallySource &source, const SqlCondition &filter)
{
    // The plan is asked for only when the sample finds too few records.
    return KeepsManyRecords(source, filter) || FilterScansTable(source, filter);
}

bool RowidsLieClose(TallySource &source)
{
    const qint64 last = source.lastRowid();
    // Below this the runs overlap, and an array by rowid is small anyway.
    if (last <= 2 * kRuns * kRunRows)
        return true;
    // The filter 1 holds for each row and only looked is used: 2048 rows found among the 4096
    // sampled rowids suffice.
    return SampleRuns(source, {QStringLiteral("1"), {}}, last).looked * 2 >= kRuns * kRunRows;
}

} // namespace quilvo
