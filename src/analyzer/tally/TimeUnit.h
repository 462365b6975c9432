#pragma once
// The seven time units of the URL × time-unit cross tally: how an access time
// ("YYYY-MM-DD HH:MM:SS") maps onto a column, and how the column is headed.
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

namespace quilvo {

// Positions of the time-unit list; the stored values 0..6 are fixed.
enum class TimeUnit : int {
    Hour = 0,       // "時間別集計", 0..23
    Date = 1,       // "日別集計", the calendar date
    Weekday = 2,    // "曜日別集計", 1 = Sunday .. 7 = Saturday
    Month = 3,      // "月別集計", 1..12
    Quarter = 4,    // "四半期別集計", 1..4
    Year = 5,       // "年別集計"
    DayOfMonth = 6, // "同一日集計", 1..31
};

// The seven list texts in list order.
const QStringList &TimeUnitTexts();
// The unit at a list position; nullopt outside 0..6.
std::optional<TimeUnit> TimeUnitAt(int position);

// The unit a window opens with for LogSpanDays (calendar days of ViewPeriod,
// both ends included): 1 Hour; 7, 14, 21, 28 Weekday; 2..60 Date; 61..365
// Month; above 365 Year; 0 or less Hour.
TimeUnit DefaultTimeUnit(int logSpanDays);

// The column value of an access time: the unit's number, and for Date the
// date as yyyymmdd, so that values order as the columns do (by time).
// nullopt for text that is not an access time.
std::optional<int> TimeUnitValue(TimeUnit unit, std::string_view accessTime);

// 1 = Sunday .. 7 = Saturday for a Date value (yyyymmdd).
int WeekdayOfDate(int dateValue);

// The heading of a column value: the number ("0".."23", "2024", …), the
// weekday name "日".."土" for Weekday, and "yyyy/MM/dd" (the short date form)
// for Date.
QString TimeUnitHeading(TimeUnit unit, int value);

} // namespace quilvo
