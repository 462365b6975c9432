#include "analyzer/tally/CrossTally.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/tally/CrossTableBuilder.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallySource.h"
#include "common/ErrorReport.h"

namespace quilvo {

namespace {

// Column names of WWW by position.
const QString &Column(int position)
{
    return LogColumnNames()[position];
}

} // namespace

CrossTable RunClientUrlTally(TallySource &source, const SqlCondition &filter)
{
    CrossTableBuilder builder;
    source.forEachRow(ClientUrlScanSql(filter),
                      [&builder](sqlite3_stmt *row) { builder.add(ColumnText(row, 0), ColumnText(row, 1)); });
    return builder.finish(Column(0));
}

CrossTable RunUrlTimeTally(TallySource &source, const SqlCondition &filter, TimeUnit unit)
{
    CrossTableBuilder builder;
    // Rows arrive mostly in time order: the value of the previous time is reused.
    std::string lastTime;
    int lastValue = 0;
    source.forEachRow(UrlTimeScanSql(filter), [&](sqlite3_stmt *row) {
        const std::string_view time = ColumnText(row, 1);
        if (time.size() < 13 || lastTime.size() < 13 || time.compare(0, 13, lastTime, 0, 13) != 0) {
            const std::optional<int> value = TimeUnitValue(unit, time);
            if (!value)
                throw StepError(QStringLiteral("unreadable access time '%1' in the table WWW")
                                    .arg(QString::fromUtf8(time.data(), qsizetype(time.size()))));
            lastTime.assign(time);
            lastValue = *value;
        }
        builder.add(ColumnText(row, 0), lastValue);
    });
    return builder.finish(Column(6), [unit](int value) { return TimeUnitHeading(unit, value); });
}

} // namespace quilvo
