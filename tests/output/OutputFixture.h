#pragma once
// A small log database for the CSV tests: three records whose texts need
// every rule of the CSV file (half-width katakana, a comma, a double quote, a
// line break).
#include "analyzer/logdb/LogTableWriter.h"
#include <QString>
#include <initializer_list>

namespace quilvo::test {

// A new log database at path holding rows in this order, with its indexes.
void MakeLogFile(const QString &path, std::initializer_list<LogRow> rows);

// Newest first:
//   10.0.0.3  x"y   2024-01-06 12:00:00  0     "404 ｴﾗｰ"  GET  /b.htm   "line\r\nbreak"
//   10.0.0.2  -     2024-01-06 11:00:00  1234  "200 ｾｲｼﾞｮｳ" GET /a.htm  ""
//   10.0.0.1  -     2024-01-06 10:00:00  5     "200 ｾｲｼﾞｮｳ" GET /q.cgi  "a=1,b=2"
void MakeOutputFixture(const QString &path);

} // namespace quilvo::test
