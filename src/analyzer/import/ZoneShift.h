#pragma once
// Time-zone texts of the log lines and of the local offset: a sign and hhmm.
#include <optional>
#include <string_view>

namespace quilvo {

// Signed offset of a zone text in minutes: "+hhmm" east of UTC, "-hhmm" west.
// Empty when the text is not "+" or "-" followed by exactly four digits with
// hh 00..23 and mm 00..59.
std::optional<int> ZoneMinutes(std::string_view zone);

// Minutes to add to a time read in zone to move it into local (both "+hhmm" /
// "-hhmm"): local offset minus zone offset. Empty when either text is malformed.
// ZoneShift("-0700", "+0900") == 960.
std::optional<int> ZoneShift(std::string_view zone, std::string_view local);

} // namespace quilvo
