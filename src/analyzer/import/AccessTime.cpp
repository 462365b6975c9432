/*
 * Turns the date, clock and zone shift of a log line into a fixed-width text. The setters read
 * into local variables and store only complete, valid values. addMinutes converts the stored date
 * to a day count and back, which lets a shift cross month and year ends without special cases. It
 * works on the stored fields, so date and clock must both be set before it is called.
 */
#include "analyzer/import/AccessTime.h"
#include "common/AsciiText.h"
#include <array>

namespace quilvo {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr long long kMinutesPerDay = 24 * 60;

// Accepts digits only, with no sign or blank. On failure value may hold zero or a partial number,
// so callers pass locals. They allow at most four digits, which keeps the int from overflowing.
bool readNumber(std::string_view text, std::size_t minDigits, std::size_t maxDigits, int &value)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

int monthOf(std::string_view text)
{
    if (text.size() != 3)
        return 0;
    const char lower[3] = {ascii::toLower(text[0]), ascii::toLower(text[1]), ascii::toLower(text[2])};
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (std::string_view(lower, 3) == kMonths[i])
            return static_cast<int>(i) + 1;
    }
    return 0;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (month == 2 && isLeapYear(year)) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long daysFromCivil(int year, int month, int day)
{
    // The year is counted from March, which puts a leap day at its end. For 1970-01-01, y is 1969,
    // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    const long long y = year - (month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil. Day 0 becomes era 4, doe 135080, yoe 369, doy 306 and mp 10, hence
// day 1, month 1 and, with the carry for January and February, year 1970.
void civilFromDays(long long days, int &year, int &month, int &day)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

void putDigits(char *out, int value, int width)
{
    // Filling from the right gives leading zeros: 7 in width 2 becomes "07".
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

bool AccessTime::setDate(std::string_view text)
{
    const std::size_t slash1 = text.find('/');
    if (slash1 == std::string_view::npos)
        return false;
    const std::size_t slash2 = text.find('/', slash1 + 1);
    if (slash2 == std::string_view::npos)
        return false;
    int day = 0;
    int year = 0;
    const int month = monthOf(text.substr(slash1 + 1, slash2 - slash1 - 1));
    // The year must be the whole rest of the text, so "01/Jan/2024/" or a trailing blank is
    // refused.
    if (month == 0 || !readNumber(text.substr(0, slash1), 1, 2, day) ||
        !readNumber(text.substr(slash2 + 1), 4, 4, year))
        return false;
    return setDay(year, month, day);
}

bool AccessTime::setIsoDate(std::string_view text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !readNumber(text.substr(0, 4), 4, 4, year) ||
        !readNumber(text.substr(5, 2), 2, 2, month) || !readNumber(text.substr(8, 2), 2, 2, day))
        return false;
    // The month is checked before setDay, which passes it on as a table index.
    return month >= 1 && month <= 12 && setDay(year, month, day);
}

bool AccessTime::setDay(int year, int month, int day)
{
    if (year < 1 || day < 1 || day > daysInMonth(year, month))
        return false;
    m_year = year;
    m_month = month;
    m_day = day;
    return true;
}

bool AccessTime::setClock(std::string_view text)
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !readNumber(text.substr(0, 2), 2, 2, hour) ||
        !readNumber(text.substr(3, 2), 2, 2, minute) || !readNumber(text.substr(6, 2), 2, 2, second))
        return false;
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    m_hour = hour;
    m_minute = minute;
    m_second = second;
    return true;
}

bool AccessTime::addMinutes(long long minutes)
{
    const long long total = daysFromCivil(m_year, m_month, m_day) * kMinutesPerDay + m_hour * 60LL + m_minute + minutes;
    long long days = total / kMinutesPerDay;
    long long minuteOfDay = total % kMinutesPerDay;
    // Division rounds toward zero, so times before 1970 need a correction: 1970-01-01 00:30 moved
    // by -60 gives total -30, days 0 and minuteOfDay -30, which become day -1 and 1410, or 23:30.
    if (minuteOfDay < 0) {
        minuteOfDay += kMinutesPerDay;
        --days;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    // Checked before any field is written, so a failed shift changes nothing. Seconds are left
    // alone because the shift is in whole minutes.
    if (year < 1 || year > 9999)
        return false;
    m_year = year;
    m_month = month;
    m_day = day;
    m_hour = static_cast<int>(minuteOfDay / 60);
    m_minute = static_cast<int>(minuteOfDay % 60);
    return true;
}

void AccessTime::format(char *out) const
{
    putDigits(out, m_year, 4);
    out[4] = '-';
    putDigits(out + 5, m_month, 2);
    out[7] = '-';
    putDigits(out + 8, m_day, 2);
    out[10] = ' ';
    putDigits(out + 11, m_hour, 2);
    out[13] = ':';
    putDigits(out + 14, m_minute, 2);
    out[16] = ':';
    putDigits(out + 17, m_second, 2);
}

} // namespace quilvo
