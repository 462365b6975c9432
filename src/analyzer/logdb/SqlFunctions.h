#pragma once
// The SQL functions that let the queries keep Jet's dialect, registered on a
// raw SQLite connection (every Qt connection goes through LogDatabase):
//   X LIKE P [ESCAPE E]   Jet wildcards, case-insensitive (see JetLike.h)
//   Weekday(t)            1 = Sunday .. 7 = Saturday
//   DatePart(i, t)        i: "yyyy" year, "q" quarter, "m" month, "d" day of
//                         the month, "w" weekday (1 = Sunday), "h" hour 0-23;
//                         any letter case; another interval is an SQL error
//   ShortDate(t)          "yyyy/MM/dd"
// t is the text "YYYY-MM-DD HH:MM:SS" (or just "YYYY-MM-DD", as date() gives);
// other text is an SQL error. A NULL argument gives NULL.
struct sqlite3;

namespace quilvo {

// Throws StepError when SQLite refuses a registration.
void RegisterSqlFunctions(sqlite3 *db);

} // namespace quilvo
