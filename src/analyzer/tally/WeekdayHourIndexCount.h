#pragma once
// The weekday and hour counts of a whole table, read from the time index
// alone: one seek per date holding records and one range count per hour of
// it, instead of reading every access time.
#include "analyzer/tally/WeekdayHourTally.h"
#include <optional>

struct sqlite3;

namespace quilvo {

// The counts the full scan gives, or nullopt when some access time is not of
// the form "YYYY-MM-DD HH:..." (then only the scan can say which, and how to
// count it). Throws StepError.
std::optional<WeekdayHourCounts> CountWeekdayHoursByIndex(sqlite3 *db);

} // namespace quilvo
