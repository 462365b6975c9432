#include "analyzer/tally/TableSample.h"
#include "analyzer/tally/TallySource.h"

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

} // namespace quilvo
