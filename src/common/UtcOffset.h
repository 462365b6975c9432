#pragma once
// The local offset from UTC as the log import compares it with a line's zone.
#include <QString>

namespace quilvo {

// Sign and four digits (hhmm) from a time-zone bias in minutes, where
// UTC = local time + bias: -330 gives "+0530", 0 gives "-0000", 540 gives "-0900".
QString UtcOffsetTextFromBias(int biasMinutes);

// The text of the system time zone's standard offset (daylight saving is not
// applied), computed now.
QString SetUtcOffset();

} // namespace quilvo
