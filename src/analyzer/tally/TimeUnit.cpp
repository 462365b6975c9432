/*
 * Turns access-time text into column numbers and those numbers into headings. TimeUnitValue checks
 * the text, reads its fields with Digits and derives the number for the chosen unit.
 * TimeUnitHeading and WeekdayOfDate take such numbers apart again, so they depend on the same
 * yyyymmdd packing and the same weekday numbering from 1. Nothing here keeps state between calls
 * except constant text tables.
 */
#include "analyzer/tally/TimeUnit.h"
#include <array>

namespace quilvo {

namespace {

// Reads digits [pos, pos + count) of text; -1 when one is not a digit.
int Digits(std::string_view text, size_t pos, size_t count)
{
    int number = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// Sakamoto's method: 0 = Sunday .. 6 = Saturday, proleptic Gregorian.
int DayOfWeek(int year, int month, int day)
{
    static constexpr std::array<int, 12> offsets{0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the preceding year, so that a leap day falls at the
    // end of the counted year.
    if (month < 3)
        year -= 1;
    // For 2024-01-01 the year becomes 2023: 2023 + 505 - 20 + 5 + 0 + 1 = 2514, and 2514 % 7 = 1,
    // a Monday.
    return (year + year / 4 - year / 100 + year / 400 + offsets[size_t(month - 1)] + day) % 7;
}

} // namespace

const QStringList &TimeUnitTexts()
{
    static const QStringList texts{QStringLiteral("時間別集計"),   QStringLiteral("日別集計"),
                                   QStringLiteral("曜日別集計"),   QStringLiteral("月別集計"),
                                   QStringLiteral("四半期別集計"), QStringLiteral("年別集計"),
                                   QStringLiteral("同一日集計")};
    return texts;
}

std::optional<TimeUnit> TimeUnitAt(int position)
{
    if (position < 0 || position > 6)
        return std::nullopt;
    return static_cast<TimeUnit>(position);
}

TimeUnit DefaultTimeUnit(int logSpanDays)
{
    if (logSpanDays == 1)
        return TimeUnit::Hour;
    // Whole weeks lie inside the 2..60 range below, so they must be tested before it.
    if (logSpanDays == 7 || logSpanDays == 14 || logSpanDays == 21 || logSpanDays == 28)
        return TimeUnit::Weekday;
    if (logSpanDays >= 2 && logSpanDays <= 60)
        return TimeUnit::Date;
    if (logSpanDays >= 61 && logSpanDays <= 365)
        return TimeUnit::Month;
    if (logSpanDays > 365)
        return TimeUnit::Year;
    return TimeUnit::Hour;
}

std::optional<int> TimeUnitValue(TimeUnit unit, std::string_view accessTime)
{
    // Thirteen characters reach through the hour digits, which keeps every index read below inside
    // the text.
    if (accessTime.size() < 13 || accessTime[4] != '-' || accessTime[7] != '-')
        return std::nullopt;
    const int year = Digits(accessTime, 0, 4);
    const int month = Digits(accessTime, 5, 2);
    const int day = Digits(accessTime, 8, 2);
    const int hour = Digits(accessTime, 11, 2);
    // A field with a non-digit arrives as -1 and fails its lower bound; hour 0 is valid, so hour
    // is tested against 0 rather than 1.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23)
        return std::nullopt;
    switch (unit) {
    case TimeUnit::Hour:
        return hour;
    case TimeUnit::Date:
        return year * 10000 + month * 100 + day;
    case TimeUnit::Weekday:
        return DayOfWeek(year, month, day) + 1;
    case TimeUnit::Month:
        return month;
    case TimeUnit::Quarter:
        // Month 3 gives 5 / 3 = 1 and month 4 gives 6 / 3 = 2.
        return (month + 2) / 3;
    case TimeUnit::Year:
        return year;
    case TimeUnit::DayOfMonth:
        return day;
    }
    return std::nullopt;
}

int WeekdayOfDate(int dateValue)
{
    return DayOfWeek(dateValue / 10000, dateValue / 100 % 100, dateValue % 100) + 1;
}

QString TimeUnitHeading(TimeUnit unit, int value)
{
    static const std::array<QString, 7> weekdayNames{QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
                                                     QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"),
                                                     QStringLiteral("土")};
    if (unit == TimeUnit::Weekday && value >= 1 && value <= 7)
        return weekdayNames[size_t(value - 1)];
    // 20240305 splits into 2024, 202403 % 100 = 3 and 5, padded to "2024/03/05".
    if (unit == TimeUnit::Date)
        return QStringLiteral("%1/%2/%3")
            .arg(value / 10000, 4, 10, QLatin1Char('0'))
            .arg(value / 100 % 100, 2, 10, QLatin1Char('0'))
            .arg(value % 100, 2, 10, QLatin1Char('0'));
    return QString::number(value);
}

} // namespace quilvo
