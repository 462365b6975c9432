#pragma once
// The access time of a log line: read from the NCSA or W3C form, moved by a zone
// shift with calendar arithmetic, written as "YYYY-MM-DD HH:MM:SS".
#include <cstddef>
#include <string_view>

namespace quilvo {

class AccessTime {
public:
    static constexpr std::size_t kTextSize = 19;

    // "dd/Mon/yyyy": day of one or two digits valid for the month, an English
    // month abbreviation in any case, year of four digits 0001..9999.
    // False (time unchanged) when the text is no such date.
    bool setDate(std::string_view text);
    // "yyyy-mm-dd" as W3C extended logs write it: four, two and two digits,
    // a year 0001..9999 and a day valid for the month. False (time
    // unchanged) when the text is no such date.
    bool setIsoDate(std::string_view text);
    // "hh:mm:ss", two digits each, hh 00..23, mm and ss 00..59.
    bool setClock(std::string_view text);
    // Moves the time by minutes (either sign) across days, months and years.
    // False when the result leaves the years 0001..9999.
    bool addMinutes(long long minutes);
    // Writes kTextSize characters (no terminator) to out.
    void format(char *out) const;

private:
    // month 1..12; false (time unchanged) when year or day is out of range.
    bool setDay(int year, int month, int day);

    int m_year = 1;
    int m_month = 1;
    int m_day = 1;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
};

} // namespace quilvo
