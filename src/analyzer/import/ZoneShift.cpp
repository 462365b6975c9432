/*
 * Converts zone texts to signed minutes and subtracts them, passing a malformed text on as
 * nullopt.
 */
#include "analyzer/import/ZoneShift.h"

namespace quilvo {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int twoDigits(const char *p)
{
    return (p[0] - '0') * 10 + (p[1] - '0');
}

} // namespace

std::optional<int> ZoneMinutes(std::string_view zone)
{
    if (zone.size() != 5 || (zone[0] != '+' && zone[0] != '-'))
        return std::nullopt;
    // Must come before twoDigits, which does its arithmetic on the characters without checking
    // them.
    for (std::size_t i = 1; i < 5; ++i) {
        if (!isDigit(zone[i]))
            return std::nullopt;
    }
    const int hours = twoDigits(zone.data() + 1);
    const int minutes = twoDigits(zone.data() + 3);
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    const int size = hours * 60 + minutes;
    // The sign covers hours and minutes together: "-0330" is 3 * 60 + 30 = 210, returned as -210.
    return zone[0] == '-' ? -size : size;
}

std::optional<int> ZoneShift(std::string_view zone, std::string_view local)
{
    const std::optional<int> zoneMinutes = ZoneMinutes(zone);
    const std::optional<int> localMinutes = ZoneMinutes(local);
    if (!zoneMinutes || !localMinutes)
        return std::nullopt;
    return *localMinutes - *zoneMinutes;
}

} // namespace quilvo
