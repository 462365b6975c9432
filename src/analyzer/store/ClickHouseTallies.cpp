#include "analyzer/store/ClickHouseTallies.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/store/ClickHouseRows.h"
#include "analyzer/tally/CellCounter.h"
#include "analyzer/tally/CrossAxis.h"
#include "analyzer/tally/TextKeyIndex.h"
#include "analyzer/tally/ValueColumns.h"
#include "common/ErrorReport.h"
#include <algorithm>

namespace quilvo {

namespace {

const std::string kClient = "`ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ`";
const std::string kUrl = "`対象URL`";
const std::string kTime = "`接続日時`";

// The column value of a time unit, as TimeUnitValue gives it.
std::string TimeUnitExpression(TimeUnit unit)
{
    switch (unit) {
    case TimeUnit::Hour:
        return "toHour(" + kTime + ")";
    case TimeUnit::Date:
        return "toYYYYMMDD(" + kTime + ")";
    case TimeUnit::Weekday:
        return "toDayOfWeek(" + kTime + ") % 7 + 1";
    case TimeUnit::Month:
        return "toMonth(" + kTime + ")";
    case TimeUnit::Quarter:
        return "toQuarter(" + kTime + ")";
    case TimeUnit::Year:
        return "toYear(" + kTime + ")";
    case TimeUnit::DayOfMonth:
        return "toDayOfMonth(" + kTime + ")";
    }
    throw StepError(QStringLiteral("unknown time unit"));
}

} // namespace

std::string FoldedKey(const std::string &column)
{
    const std::string nul = "position(" + column + ", '\\0')";
    return "if(" + nul + " = 0, lower(" + column + "), concat(substring(lower(" + column + "), 1, " + nul +
           "), toString(length(" + column + "))))";
}

void ClickHouseTallies::forEachRow(const std::string &sql,
                                   const std::function<void(TabSeparatedFields)> &row)
{
    ForEachClickHouseRow(m_client, sql, [&row](TabSeparatedFields fields) {
        row(fields);
        return true;
    });
}

std::vector<UrlCount> ClickHouseTallies::urlTally(const std::string &where)
{
    struct Group {
        std::string spelling;
        qint64 count;
    };
    std::vector<Group> groups;
    forEachRow("SELECT argMin(" + kUrl + ", tuple(" + kTime + ", " + kUrl + ")), count() FROM " + m_from + " WHERE " + where + " GROUP BY " +
                   FoldedKey(kUrl),
               [&groups](TabSeparatedFields fields) {
                   if (fields.size() != 2)
                       throw StepError(QStringLiteral("unexpected answer of the ClickHouse server to the URL tally"));
                   groups.push_back({fields[0], ClickHouseNumber(fields[1])});
               });
    std::sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) {
        if (a.count != b.count)
            return a.count > b.count;
        return CompareNocase(int(a.spelling.size()), a.spelling.data(), int(b.spelling.size()), b.spelling.data()) <
               0;
    });
    std::vector<UrlCount> rows;
    rows.reserve(groups.size());
    for (const Group &group : groups)
        rows.push_back({QString::fromUtf8(group.spelling.data(), qsizetype(group.spelling.size())), group.count});
    return rows;
}

CrossTable ClickHouseTallies::clientUrlTally(const std::string &where)
{
    TextKeyIndex rows;
    TextKeyIndex columns;
    CellCounter cells;
    forEachRow("SELECT min(" + kClient + "), min(" + kUrl + "), count() FROM " + m_from + " WHERE " + where +
                   " GROUP BY " + FoldedKey(kClient) + ", " + FoldedKey(kUrl),
               [&](TabSeparatedFields fields) {
                   if (fields.size() != 3)
                       throw StepError(QStringLiteral("unexpected answer of the ClickHouse server to a cross tally"));
                   cells.add(rows.id(fields[0]), columns.id(fields[1]), ClickHouseNumber(fields[2]));
               });
    return AssembleCrossTable(LogColumnNames().at(0), cells, rows.axis(), columns.axis());
}

CrossTable ClickHouseTallies::urlTimeTally(const std::string &where, TimeUnit unit)
{
    TextKeyIndex rows;
    ValueColumns columns;
    CellCounter cells;
    const std::string value = TimeUnitExpression(unit);
    forEachRow("SELECT min(" + kUrl + "), " + value + " AS unit, count() FROM " + m_from + " WHERE " + where +
                   " GROUP BY " + FoldedKey(kUrl) + ", unit",
               [&](TabSeparatedFields fields) {
                   if (fields.size() != 3)
                       throw StepError(QStringLiteral("unexpected answer of the ClickHouse server to a cross tally"));
                   cells.add(rows.id(fields[0]), columns.column(int(ClickHouseNumber(fields[1]))), ClickHouseNumber(fields[2]));
               });
    return AssembleCrossTable(LogColumnNames().at(6), cells, rows.axis(),
                              columns.axis([unit](int v) { return TimeUnitHeading(unit, v); }));
}

WeekdayHourCounts ClickHouseTallies::weekdayHourTally(const std::string &where)
{
    WeekdayHourCounts counts;
    int lastDay = -1; // the rows come by date: each date counts once for its weekday
    forEachRow("SELECT toYYYYMMDD(" + kTime + ") AS day, toHour(" + kTime + ") AS hour, count() FROM " + m_from +
                   " WHERE " + where + " GROUP BY day, hour ORDER BY day",
               [&](TabSeparatedFields fields) {
                   if (fields.size() != 3)
                       throw StepError(QStringLiteral("unexpected answer of the ClickHouse server to the chart"));
                   const int day = int(ClickHouseNumber(fields[0]));
                   const qint64 hour = ClickHouseNumber(fields[1]);
                   const qint64 count = ClickHouseNumber(fields[2]);
                   if (hour < 0 || hour > 23)
                       throw StepError(QStringLiteral("unexpected hour in the answer of the ClickHouse server"));
                   const auto weekday = size_t(WeekdayOfDate(day) - 1);
                   if (day != lastDay) {
                       lastDay = day;
                       ++counts.weekdayDays[weekday];
                   }
                   counts.weekday[weekday] += count;
                   counts.hour[size_t(hour)] += count;
                   counts.total += count;
               });
    return counts;
}

} // namespace quilvo
