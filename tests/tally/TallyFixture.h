#pragma once
// Log databases with known counts for the tally tests.
#include <QString>

namespace quilvo {
struct ClickHouseEndpoint;
}

namespace quilvo::test {

// Seven records over Sat 2024-01-06 .. Mon 2024-01-15 (4 dates, 10 days):
//   10.0.0.2    Sat 06 10:00  200  /index.htm
//   10.0.0.2    Sat 06 10:30  200  /Index.htm
//   9.1.1.1     Sun 07 00:00  200  /a.gif
//   9.1.1.1     Sun 07 23:59  404  /index.htm
//   192.168.0.5 Mon 08 08:00  200  /b.html
//   192.168.0.5 Mon 15 08:00  200  /index.htm
//   10.0.0.2    Mon 15 09:00  200  /a.gif
void MakeSmallFixture(const QString &path);

// count pseudo-random records over two years, from a few clients and URLs
// that differ in letter case, with statuses 200 and 404; the same seed gives
// the same file.
void MakeRandomFixture(const QString &path, int count, unsigned seed);

// count records of MakeRandomFixture in the server's table, and the same rows
// in time order in a database file made in folder (with its trailing
// separator), whose path it returns: its URL groups show their earliest
// spelling, as the server's do. Throws StepError.
QString MakeServerFixture(const ClickHouseEndpoint &endpoint, const QString &folder, int count, unsigned seed);

} // namespace quilvo::test
