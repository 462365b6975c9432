#include "analyzer/tally/CrossTally.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/tally/CrossTableBuilder.h"
#include "analyzer/tally/HalvesScan.h"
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

// Counts the records of scan(filter) in two rowid halves at once, each by a
// counter of its own (made by makeCounter) into a builder of its own.
template <typename MakeCounter>
CrossTableBuilder CountInHalves(TallySource &source, const SqlCondition &filter,
                                BoundSql (*scan)(const SqlCondition &), MakeCounter makeCounter)
{
    auto [lower, upper] = ScanInHalves<CrossTableBuilder>(source, filter, scan, makeCounter);
    lower.merge(upper);
    return std::move(lower);
}

// Rows arrive mostly in time order: the value of the previous hour is reused.
class TimeUnitReader {
public:
    explicit TimeUnitReader(TimeUnit unit) : m_unit(unit) {}
    int value(std::string_view time)
    {
        if (time.size() < 13 || m_lastTime.size() < 13 || time.compare(0, 13, m_lastTime, 0, 13) != 0) {
            const std::optional<int> value = TimeUnitValue(m_unit, time);
            if (!value)
                throw StepError(QStringLiteral("unreadable access time '%1' in the table WWW")
                                    .arg(QString::fromUtf8(time.data(), qsizetype(time.size()))));
            m_lastTime.assign(time);
            m_lastValue = *value;
        }
        return m_lastValue;
    }

private:
    TimeUnit m_unit;
    std::string m_lastTime;
    int m_lastValue = 0;
};

} // namespace

CrossTable RunClientUrlTally(TallySource &source, const SqlCondition &filter)
{
    const CrossTableBuilder builder = CountInHalves(source, filter, &ClientUrlScanSql, [] {
        return [](CrossTableBuilder &counts, sqlite3_stmt *row) { counts.add(ColumnText(row, 0), ColumnText(row, 1)); };
    });
    return builder.finish(Column(0));
}

CrossTable RunUrlTimeTally(TallySource &source, const SqlCondition &filter, TimeUnit unit)
{
    const CrossTableBuilder builder = CountInHalves(source, filter, &UrlTimeScanSql, [unit] {
        return [times = TimeUnitReader(unit)](CrossTableBuilder &counts, sqlite3_stmt *row) mutable {
            counts.add(ColumnText(row, 0), times.value(ColumnText(row, 1)));
        };
    });
    return builder.finish(Column(6), [unit](int value) { return TimeUnitHeading(unit, value); });
}

} // namespace quilvo
