// clickhouse-tally-bench HTTP_PORT TCP_PORT DATABASE [RUNS [TALLY]]: times the four
// tallies of a server's store (query, answer and pivot into the result the
// windows show) in the views all, global, errors and all with normal requests
// only, against the plain GROUP BY computing the same groups run by
// clickhouse-client (its own --time of the query, the answer discarded).
// Runs alternate between the two; medians of RUNS (default 3). The server
// on 127.0.0.1 is the caller's: this program starts none. TALLY (a name of
// the first column) times that tally alone, e.g. under perf.
#include "BenchViews.h"
#include "analyzer/store/ClickHouseCondition.h"
#include "analyzer/store/ClickHouseStore.h"
#include "analyzer/store/ClickHouseTable.h"
#include "analyzer/store/ClickHouseTallies.h"
#include "common/ErrorReport.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quilvo;

namespace {

const std::string kClient = "`ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ`";
const std::string kUrl = "`対象URL`";
const std::string kTime = "`接続日時`";

struct Tally {
    const char *name;
    // Runs the tally, its time in seconds (the result's release not included); returns a size summary.
    std::function<std::string(LogStore &, const SqlCondition &, double &seconds)> run;
    // The engine's GROUP BY of the same groups over from, where.
    std::function<std::string(const std::string &, const std::string &)> groupBy;
};

template <typename Call, typename Summary> std::string Timed(double &seconds, Call call, Summary summary)
{
    QElapsedTimer timer;
    timer.start();
    const auto result = call();
    seconds = double(timer.nsecsElapsed()) / 1e9;
    return summary(result);
}

std::string CrossSize(const CrossTable &table)
{
    return std::to_string(table.rows.size()) + " x " + std::to_string(table.columnHeadings.size()) + ", " +
           std::to_string(table.cells.size()) + " cells";
}

std::string RowCount(const std::vector<UrlCount> &rows)
{
    return std::to_string(rows.size()) + " rows";
}

std::string RecordCount(const WeekdayHourCounts &counts)
{
    return std::to_string(counts.total) + " records";
}

// sqlUnit: the function of 接続日時 that gives the unit's value.
Tally UrlTimeTally(const char *name, TimeUnit unit, const std::string &sqlUnit)
{
    return {name,
            [unit](LogStore &s, const SqlCondition &f, double &t) {
                return Timed(
                    t, [&] { return s.urlTimeTally(f, unit); }, CrossSize);
            },
            [sqlUnit](const std::string &from, const std::string &where) {
                return "SELECT min(" + kUrl + "), " + sqlUnit + "(" + kTime + ") AS unit, count() FROM " + from +
                       " WHERE " + where + " GROUP BY " + FoldedKey(kUrl) + ", unit";
            }};
}

std::vector<Tally> Tallies()
{
    return {
        {"url",
         [](LogStore &s, const SqlCondition &f, double &t) {
             return Timed(
                 t, [&] { return s.urlTally(f); }, RowCount);
         },
         [](const std::string &from, const std::string &where) {
             return "SELECT argMin(" + kUrl + ", tuple(" + kTime + ", " + kUrl + ")), count() FROM " + from +
                    " WHERE " + where + " GROUP BY " + FoldedKey(kUrl);
         }},
        UrlTimeTally("url-time hour", TimeUnit::Hour, "toHour"),
        UrlTimeTally("url-time date", TimeUnit::Date, "toYYYYMMDD"),
        {"client-url",
         [](LogStore &s, const SqlCondition &f, double &t) {
             return Timed(
                 t, [&] { return s.clientUrlTally(f); }, CrossSize);
         },
         [](const std::string &from, const std::string &where) {
             return "SELECT min(" + kClient + "), min(" + kUrl + "), count() FROM " + from + " WHERE " + where +
                    " GROUP BY " + FoldedKey(kClient) + ", " + FoldedKey(kUrl);
         }},
        {"weekday-hour",
         [](LogStore &s, const SqlCondition &f, double &t) {
             return Timed(
                 t, [&] { return s.weekdayHourTally(f); }, RecordCount);
         },
         [](const std::string &from, const std::string &where) {
             return "SELECT toYYYYMMDD(" + kTime + ") AS day, toHour(" + kTime + ") AS hour, count() FROM " + from +
                    " WHERE " + where + " GROUP BY day, hour ORDER BY day";
         }},
    };
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The query's own time as clickhouse-client --time reports it on stderr.
double EngineSeconds(int tcpPort, const std::string &database, const std::string &sql)
{
    QProcess client;
    client.start(QStringLiteral("clickhouse-client"),
                 {QStringLiteral("--port"), QString::number(tcpPort), QStringLiteral("--database"),
                  QString::fromStdString(database), QStringLiteral("--time"), QStringLiteral("--format"),
                  QStringLiteral("Null"), QStringLiteral("--query"), QString::fromStdString(sql)});
    if (!client.waitForFinished(600'000) || client.exitCode() != 0)
        throw StepError(
            QStringLiteral("clickhouse-client failed: %1").arg(QString::fromUtf8(client.readAllStandardError())));
    bool ok = false;
    const double seconds =
        QString::fromUtf8(client.readAllStandardError()).trimmed().split(QLatin1Char('\n')).last().toDouble(&ok);
    if (!ok)
        throw StepError(QStringLiteral("clickhouse-client gave no time"));
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: clickhouse-tally-bench HTTP_PORT TCP_PORT DATABASE [RUNS [TALLY]]\n");
        return 2;
    }
    const int tcpPort = std::atoi(argv[2]);
    const std::string database = argv[3];
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    const std::string only = argc > 5 ? argv[5] : "";
    ClickHouseEndpoint endpoint;
    endpoint.port = std::atoi(argv[1]);
    endpoint.database = QString::fromStdString(database);
    endpoint.readTimeout = std::chrono::minutes(10);
    try {
        const std::unique_ptr<LogStore> store = OpenClickHouseStore(endpoint);
        const std::string from = ClickHouseTable(endpoint).readName();
        std::printf("%-14s %-12s %9s %9s %7s  %s\n", "tally", "view", "ours s", "engine s", "ratio", "result");
        for (const bench::View &view : bench::ListViews()) {
            const std::string name = view.name;
            if (name == "private")
                continue;
            const std::string where = ClickHouseCondition(view.filter);
            for (const Tally &tally : Tallies()) {
                if (!only.empty() && only != tally.name)
                    continue;
                std::vector<double> ours;
                std::vector<double> engine;
                std::string size;
                for (int run = 0; run < runs; ++run) {
                    double seconds = 0;
                    size = tally.run(*store, view.filter, seconds);
                    ours.push_back(seconds);
                    engine.push_back(EngineSeconds(tcpPort, database, tally.groupBy(from, where)));
                }
                std::printf("%-14s %-12s %9.3f %9.3f %7.2f  %s\n", tally.name, view.name, Median(ours), Median(engine),
                            Median(ours) / Median(engine), size.c_str());
                std::fflush(stdout);
            }
        }
    } catch (const StepError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
