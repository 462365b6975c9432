// tally-bench DB.mdb [RUNS]: times the four tallies of the core in each list
// view (all, private, global, errors, all with normal requests only) over a
// log database as the tally windows run them (query, count, pivot, grid), and
// prints each query's plan. Wall and CPU times are medians of RUNS (default 3).
#include "BenchViews.h"
#include "analyzer/browse/PeriodSelection.h"
#include "analyzer/tally/UrlTally.h"
#include "analyzer/tally/CrossTally.h"
#include "analyzer/tally/TallyGrid.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/WeekdayHourTally.h"
#include "common/ErrorReport.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

using namespace quilvo;

namespace {

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// User and system CPU time of the process so far, in seconds.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Case {
    const char *name;
    BoundSql query;
    std::function<QString(TallySource &)> run; // returns a size summary
};

QString GridSize(const TallyGrid &grid)
{
    return QStringLiteral("%1 rows x %2 columns").arg(grid.rowCount()).arg(grid.columnCount());
}

// The table moves into its grid, as a window's does.
QString CrossSize(CrossTable table)
{
    const size_t cells = table.cells.size();
    return GridSize(TallyGrid(std::move(table))) + QStringLiteral(", %1 filled cells").arg(cells);
}

// The last 90 days of the data, both ends included.
SqlCondition Last90Days(TallySource &source)
{
    QString last;
    source.forEachRow({QStringLiteral("SELECT MAX(接続日時) FROM WWW"), {}}, [&last](sqlite3_stmt *row) {
        last = QString::fromUtf8(ColumnText(row, 0).data(), qsizetype(ColumnText(row, 0).size()));
    });
    const QDate end = QDate::fromString(last.left(10), Qt::ISODate);
    WeekdayBoxes all{};
    all[0] = true;
    return MakePeriodCondition(end.addDays(-89), end, all);
}

// Each tally of one view's records; the whole table also by date over 90 days.
std::vector<Case> Cases(const SqlCondition &filter, const SqlCondition &days90)
{
    std::vector<Case> cases{
        {"url", filter.isEmpty() ? UrlTallySql(filter) : SelectSql(UrlRowidScan(filter)),
         [filter](TallySource &s) { return GridSize(TallyGrid(RunUrlTally(s, filter))); }},
        {"weekday-hour (averages)", AccessTimeScanSql(filter),
         [filter](TallySource &s) {
             const WeekdayHourValues v = ChartValues(RunWeekdayHourTally(s, filter), ChartMode::Averages, 1);
             return QStringLiteral("%1 lines").arg(ChartCsvLines(v, CsvHeadings::With).size());
         }},
        {"url x hour", UrlTimeScanSql(filter),
         [filter](TallySource &s) { return CrossSize(RunUrlTimeTally(s, filter, TimeUnit::Hour)); }},
        {"client x url", ClientUrlScanSql(filter),
         [filter](TallySource &s) { return CrossSize(RunClientUrlTally(s, filter)); }},
    };
    if (filter.isEmpty())
        cases.push_back({"url x date (90 days)", UrlTimeScanSql(days90), [days90](TallySource &s) {
                             return CrossSize(RunUrlTimeTally(s, days90, TimeUnit::Date));
                         }});
    return cases;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tally-bench DB.mdb [RUNS] [ONLY]\n"
                             "  ONLY: run only the cases whose \"view/tally\" contains it, e.g. \"all/client\"\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    try {
        TallySource probe(path);
        const SqlCondition days90 = Last90Days(probe);
        std::printf("%-14s %-26s %9s %8s %11s  %s\n", "view", "tally", "median s", "cpu s", "peak RSS MB", "result");
        for (const bench::View &view : bench::ListViews()) {
            for (const Case &c : Cases(view.filter, days90)) {
                if (!QStringLiteral("%1/%2").arg(QLatin1String(view.name), QLatin1String(c.name)).contains(only))
                    continue;
                std::vector<double> seconds;
                std::vector<double> cpu;
                QString size;
                for (int i = 0; i < runs; ++i) {
                    TallySource source(path);
                    QElapsedTimer timer;
                    const double cpuStart = CpuSeconds();
                    timer.start();
                    size = c.run(source);
                    seconds.push_back(timer.nsecsElapsed() / 1e9);
                    cpu.push_back(CpuSeconds() - cpuStart);
                }
                std::sort(seconds.begin(), seconds.end());
                std::sort(cpu.begin(), cpu.end());
                std::printf("%-14s %-26s %9.2f %8.2f %11.0f  %s\n", view.name, c.name, seconds[seconds.size() / 2],
                            cpu[cpu.size() / 2], PeakRssKb() / 1024.0, qPrintable(size));
                std::printf("    plan: %s\n", qPrintable(probe.queryPlan(c.query).join(QStringLiteral(" | "))));
                std::fflush(stdout);
            }
        }
    } catch (const StepError &error) {
        std::fprintf(stderr, "tally-bench: %s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
