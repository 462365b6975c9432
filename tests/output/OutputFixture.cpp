/*
 * Builds log databases for the output tests: tables first, then the rows, committed together, and
 * the indexes last.
 */
#include "OutputFixture.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"

namespace quilvo::test {

void MakeLogFile(const QString &path, std::initializer_list<LogRow> rows)
{
    MakeLogMdb(path);
    {
        // The inner block destroys the writer before MakeLogIndex works on the same file.
        LogTableWriter writer(path);
        for (const LogRow &row : rows)
            writer.append(row);
        writer.commit();
    }
    MakeLogIndex(path);
}

void MakeOutputFixture(const QString &path)
{
    MakeLogFile(path, {{"10.0.0.1", "-", "2024-01-06 10:00:00", 5, "200 ｾｲｼﾞｮｳ", "GET", "/q.cgi", "a=1,b=2"},
                       {"10.0.0.2", "-", "2024-01-06 11:00:00", 1234, "200 ｾｲｼﾞｮｳ", "GET", "/a.htm", ""},
                       {"10.0.0.3", "x\"y", "2024-01-06 12:00:00", 0, "404 ｴﾗｰ", "GET", "/b.htm", "line\r\nbreak"}});
}

} // namespace quilvo::test
