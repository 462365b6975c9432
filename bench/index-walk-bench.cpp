// index-walk-bench DB.mdb [RUNS]: one walk of each text index of a database
// on one thread, read from the file's pages and walked by SQLite (the path
// a file in write-ahead-log mode takes), alternately; medians of RUNS in
// wall and CPU seconds. Both walks sum the same rowids and text lengths.
#include "analyzer/tally/IndexPages.h"
#include "analyzer/tally/IndexRanges.h"
#include "analyzer/tally/TallySource.h"
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace quilvo;

namespace {

// CPU time of the whole process, all threads included, so only the difference between two readings
// means anything.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper middle value: of
// 4 values, index 2, the third smallest. The list must not be empty, which main ensures with at
// least one run.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Walked {
    double wall = 0;
    double cpu = 0;
    qint64 entries = 0;
    qint64 sum = 0;
};

// Opens a source of its own for each walk, before the clocks start, so constructing it is not
// timed.
Walked Walk(const QString &path, const QString &column, bool fromPages)
{
    TallySource source(path);
    Walked walked;
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuSeconds();
    // Both ways of walking feed this one counter, so their totals are comparable. The sum does not
    // depend on the order of entries; a null text adds its rowid alone.
    auto count = [&walked](const IndexEntry &entry) {
        ++walked.entries;
        walked.sum += entry.rowid + qint64(entry.text ? entry.text->size() : 0);
    };
    for (const TextBounds &bounds : {TextBounds{true, {}, {}}, TextBounds{}}) {
        if (fromPages) {
            std::optional<IndexPages> pages = IndexPages::Open(source.handle(), column);
            // Without pages the walk ends early with its times still 0; main then stops on the
            // differing counts if SQLite found entries.
            if (!pages)
                return walked;
            pages->walk(bounds, count);
        } else {
            // The same entries as WalkIndexEntries asks SQLite for them.
            source.visitRecords(IndexWalk(column, BoundsCondition(column, bounds)), [&count](RecordValues row) {
                const bool null = sqlite3_value_type(row[1]) == SQLITE_NULL;
                count(IndexEntry{ValueInt64(row, 0), null ? std::nullopt : std::optional(ValueText(row, 1))});
            });
        }
    }
    walked.wall = double(timer.nsecsElapsed()) * 1e-9;
    walked.cpu = CpuSeconds() - cpu;
    return walked;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: index-walk-bench DB.mdb [RUNS]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::printf("%-16s %10s %12s %10s %12s %10s %7s\n", "index", "entries", "pages wall", "cpu", "SQLite wall", "cpu",
                "ratio");
    for (const QString &column : {QStringLiteral("対象URL"), QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ"), QStringLiteral("接続日時")}) {
        std::vector<double> pagesWall, pagesCpu, sqliteWall, sqliteCpu;
        Walked pages, sqlite;
        // Taking turns spreads drift in the machine's load over both walks. The page walk goes
        // first, so a cold file cache slows its first run, an outlier that a median of 3 drops.
        for (int run = 0; run < runs; ++run) {
            pages = Walk(path, column, true);
            sqlite = Walk(path, column, false);
            pagesWall.push_back(pages.wall);
            pagesCpu.push_back(pages.cpu);
            sqliteWall.push_back(sqlite.wall);
            sqliteCpu.push_back(sqlite.cpu);
        }
        // Compares the last run's totals before any figure is printed, so no ratio is given for
        // unequal work.
        if (pages.entries != sqlite.entries || pages.sum != sqlite.sum) {
            std::fprintf(stderr, "%s: the walks differ (%lld / %lld entries)\n", column.toUtf8().constData(),
                         pages.entries, sqlite.entries);
            return 1;
        }
        // The ratio is SQLite's wall time over that of the pages: 3.0 s against 1.5 s prints
        // 2.00x.
        std::printf("%-16s %10lld %12.3f %10.3f %12.3f %10.3f %6.2fx\n", column.toUtf8().constData(), pages.entries,
                    Median(pagesWall), Median(pagesCpu), Median(sqliteWall), Median(sqliteCpu),
                    Median(sqliteWall) / Median(pagesWall));
    }
    return 0;
}
