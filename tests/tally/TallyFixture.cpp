/*
 * Builds the log databases that the tally tests count: a small fixed one, a seeded random one, and
 * one whose rows have been through a ClickHouse server. The two local builders create the file,
 * append rows through a writer that is committed and gone before the next step, and index the file
 * last. The server builder starts from a random file, copies it into the server and reads the
 * table back into a second file.
 */
#include "TallyFixture.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "support/ServerRows.h"
#include <QDateTime>
#include <array>
#include <random>
#include <string>

namespace quilvo::test {

namespace {

// Sets only the fields the fixtures vary, plus a fixed GET; the rest of the row keeps LogRow's
// defaults.
LogRow Row(const char *address, const char *time, const char *status, const char *url)
{
    LogRow row;
    row.clientAddress = address;
    row.accessTime = time;
    row.status = status;
    row.method = "GET";
    row.url = url;
    return row;
}

} // namespace

void MakeSmallFixture(const QString &path)
{
    MakeLogMdb(path);
    {
        LogTableWriter writer(path);
        writer.append(Row("10.0.0.2", "2024-01-06 10:00:00", "200 OK", "/index.htm"));
        // Differs from the first URL only in its capital letter: a tally that ignores case counts
        // four records for /index.htm, one that minds it counts three and one.
        writer.append(Row("10.0.0.2", "2024-01-06 10:30:00", "200 OK", "/Index.htm"));
        writer.append(Row("9.1.1.1", "2024-01-07 00:00:00", "200 OK", "/a.gif"));
        writer.append(Row("9.1.1.1", "2024-01-07 23:59:59", "404 Not Found", "/index.htm"));
        writer.append(Row("192.168.0.5", "2024-01-08 08:00:00", "200 OK", "/b.html"));
        writer.append(Row("192.168.0.5", "2024-01-15 08:00:00", "200 OK", "/index.htm"));
        writer.append(Row("10.0.0.2", "2024-01-15 09:00:00", "200 OK", "/a.gif"));
        writer.commit();
    }
    MakeLogIndex(path);
}

void MakeRandomFixture(const QString &path, int count, unsigned seed)
{
    static constexpr std::array clients{"10.0.0.1", "10.0.0.10", "192.168.1.2", "9.9.9.9", "host.LAN", "HOST.lan"};
    static constexpr std::array urls{"/",          "/index.htm", "/INDEX.HTM",   "/img/a.gif",
                                     "/Img/A.gif", "/cgi/x.cgi", "/docs/b.html", "/日本語.htm"};
    std::mt19937 random(seed);
    const QDateTime start(QDate(2023, 1, 1), QTime(0, 0));
    // 730 days in seconds, 63,072,000: times run from 2023-01-01 00:00:00 to 2024-12-30 23:59:59
    // at the latest.
    const qint64 span = qint64(730) * 24 * 3600;
    MakeLogMdb(path);
    {
        LogTableWriter writer(path);
        for (int i = 0; i < count; ++i) {
            const std::string time =
                start.addSecs(qint64(random() % span)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            // The status is 404 when the draw divides by 5, so about one record in five is an
            // error.
            writer.append(Row(clients[random() % clients.size()], time.c_str(),
                              random() % 5 ? "200 OK" : "404 Not Found", urls[random() % urls.size()]));
        }
        writer.commit();
    }
    MakeLogIndex(path);
}

QString MakeServerFixture(const ClickHouseEndpoint &endpoint, const QString &folder, int count, unsigned seed)
{
    const QString generated = folder + QStringLiteral("generated.mdb");
    MakeRandomFixture(generated, count, seed);
    // The generated file only feeds the server; callers compare against the second file.
    CopyFileIntoServer(generated, endpoint);
    const QString ordered = folder + QStringLiteral("rows.mdb");
    CopyServerIntoFile(endpoint, ordered);
    return ordered;
}

} // namespace quilvo::test
