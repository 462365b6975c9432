// view-bench ROWS DIR [RUNS]: times a list window's queries on a generated
// log database of ROWS rows in DIR (made once, kept as DIR/view-ROWS.mdb):
// the all-address view (its COUNT, then the first rows shown), the last rows
// ("move last"), a jump to the middle, the COUNT and first rows of the
// private, global, access-error and normal-only views, and header
// sorts on an unindexed and an indexed column. Prints medians over RUNS
// (default 5) in milliseconds and the resident memory after the reads.
// view-bench ROWS DIR scan: reads every row of the all-address view through
// the list model, top to bottom; view-bench ROWS DIR qsqlquerymodel: fetches
// every row through a plain QSqlQueryModel (what "move last" costs there).
// Both print the time and the growth of resident memory. view-bench ROWS DIR
// window (QT_QPA_PLATFORM=offscreen): opens the all-address list window in an
// MDI area and times the open (count included), the last row and a header sort.
#include "BenchViews.h"
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/DataGrid.h"
#include "analyzer/browse/ListQuery.h"
#include "analyzer/browse/LogListModel.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "common/SettingsStore.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSqlQueryModel>
#include <algorithm>
#include <map>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace quilvo;

namespace {

// SplitMix64, so the same ROWS always give the same database.
struct Random {
    quint64 state;
    quint64 next()
    {
        quint64 z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % quint64(n)); }
};

// Creates the file, fills it through one writer and then indexes it. The inner block ends the
// writer's life after its commit, so it is gone before MakeLogIndex works on the same path.
void Generate(const QString &path, qint64 rows)
{
    MakeLogMdb(path);
    {
        LogTableWriter writer(path);
        Random random{42};
        const QDateTime base(QDate(2024, 1, 1), QTime(0, 0));
        qint64 seconds = 0;
        // Repeated entries act as weights: ten of the twelve are 200 OK, so about 83 % of the rows
        // get it.
        const char *statuses[] = {"200 OK", "200 OK", "200 OK", "200 OK", "200 OK",           "200 OK",
                                  "200 OK", "200 OK", "200 OK", "200 OK", "304 Not Modified", "404 Not Found"};
        const char *users[] = {"-", "-", "-", "alice", "bob"};
        for (qint64 i = 0; i < rows; ++i) {
            // Steps of 0, 1 or 2 seconds average one second a row, so 86400 rows cover about a
            // day, and about a third of the rows share the time of the row before.
            seconds += random.below(3); // ties on the access time
            const std::string address = std::to_string(random.below(223) + 1) + "." +
                                        std::to_string(random.below(256)) + ".0." + std::to_string(random.below(256));
            const std::string time =
                base.addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            const std::string url = "/dir" + std::to_string(random.below(50)) + "/page" +
                                    std::to_string(random.below(2000)) + (random.below(3) ? ".htm" : ".gif");
            LogRow row;
            row.clientAddress = address;
            row.userName = users[random.below(5)];
            row.accessTime = time;
            row.bytes = random.below(200000);
            row.status = statuses[random.below(12)];
            row.method = "GET";
            row.url = url;
            writer.append(row);
        }
        writer.commit();
    }
    MakeLogIndex(path);
}

// Sorts its own copy and needs at least one value; 1, 2, 3, 4 gives 3.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Memory held now, not the peak, so that two calls can be subtracted. Gives -1 where
// /proc/self/status cannot be opened or has no VmRSS line.
long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:   12345 kB" loses its six-character label, is trimmed and split at
    // the space, leaving 12345.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Reads the rows a screen shows from first on.
void ShowRows(LogListModel &model, qint64 first)
{
    // Forty rows make up a screen, with every column read. Near the end the row count cuts it
    // short: from 990 of 1000 rows, ten are read.
    for (qint64 r = first; r < std::min<qint64>(first + 40, model.rowCount()); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            model.data(model.index(int(r), c));
}

// Does not restart the timer, so each measured step needs its own start() first.
double Ms(QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// RunOnce adds one value to each list per call, so every list holds as many values as there were
// runs.
struct Timings {
    std::vector<double> count, first, last, middle, sortUser, sortUserLast, sortUrl;
    struct ViewTimes {
        std::vector<double> count, first;
    };
    // The map orders the views by name, so they print as "all, normal", errors, global, private,
    // not in the order they ran.
    std::map<std::string, ViewTimes> views; // the filtered views by name
};

// One full round of measurements on a freshly opened database, the opening itself untimed. The
// steps share one model, and their order matters: the jumps to the last and middle rows run on a
// model that has already shown the first ones.
void RunOnce(const QString &path, Timings &t)
{
    LogDatabase db(path, LogAccess::ReadOnly);
    QElapsedTimer timer;
    const ViewQueryRow all = ViewQueryRow::ForCondition({});
    timer.start();
    // The count is timed by itself and then handed to setQuery, so the first-rows time does not
    // include this call.
    const qint64 total = CountViewRecords(db.database(), all);
    t.count.push_back(Ms(timer));
    LogListModel model;
    timer.start();
    model.setQuery(db.database(), ListQuery::FromSelect(ViewSelectQuery(all)), total);
    ShowRows(model, 0);
    t.first.push_back(Ms(timer));
    timer.start();
    ShowRows(model, total - 40);
    t.last.push_back(Ms(timer));
    timer.start();
    ShowRows(model, total / 2);
    t.middle.push_back(Ms(timer));

    for (const bench::View &view : bench::ListViews()) {
        if (view.filter.isEmpty())
            continue; // timed above
        const ViewQueryRow row = ViewQueryRow::ForCondition(view.filter);
        timer.start();
        const qint64 count = CountViewRecords(db.database(), row);
        t.views[view.name].count.push_back(Ms(timer));
        timer.start();
        model.setQuery(db.database(), ListQuery::FromSelect(ViewSelectQuery(row)), count);
        ShowRows(model, 0);
        t.views[view.name].first.push_back(Ms(timer));
    }

    // Each SortByField call comes before timer.start(), so the times cover running the sorted
    // query and reading rows, not changing the query.
    ListQuery sorted = ListQuery::FromSelect(ViewSelectQuery(all));
    sorted.SortByField(QStringLiteral("ﾕｰｻﾞ名"), Qt::AscendingOrder);
    timer.start();
    model.setQuery(db.database(), sorted, total);
    ShowRows(model, 0);
    t.sortUser.push_back(Ms(timer));
    timer.start();
    ShowRows(model, total - 40);
    t.sortUserLast.push_back(Ms(timer));
    sorted.SortByField(QStringLiteral("対象URL"), Qt::DescendingOrder);
    timer.start();
    model.setQuery(db.database(), sorted, total);
    ShowRows(model, 0);
    t.sortUrl.push_back(Ms(timer));
    model.clear();
}

// Counts the rows before the first memory reading and the timer, so neither result includes the
// count. The model is still alive when memory is read again, so what it keeps shows in the growth.
void ScanAll(const QString &path)
{
    LogDatabase db(path, LogAccess::ReadOnly);
    const ViewQueryRow all = ViewQueryRow::ForCondition({});
    const qint64 total = CountViewRecords(db.database(), all);
    const long before = ResidentKiB();
    QElapsedTimer timer;
    timer.start();
    LogListModel model;
    model.setQuery(db.database(), ListQuery::FromSelect(ViewSelectQuery(all)), total);
    for (int r = 0; r < model.rowCount(); ++r)
        model.data(model.index(r, 6));
    std::printf("list model, every row read top to bottom: %.0f ms, +%ld KiB resident\n", Ms(timer),
                ResidentKiB() - before);
}

void FetchAllQSqlQueryModel(const QString &path)
{
    LogDatabase db(path, LogAccess::ReadOnly);
    const long before = ResidentKiB();
    QElapsedTimer timer;
    timer.start();
    QSqlQueryModel model;
    model.setQuery(ViewSelectQuery(ViewQueryRow::ForCondition({})).text, db.database());
    // SQLite does not report the size of a result, so QSqlQueryModel loads it in batches and
    // rowCount() is complete only when canFetchMore() turns false.
    while (model.canFetchMore())
        model.fetchMore();
    model.data(model.index(model.rowCount() - 1, 6));
    std::printf("QSqlQueryModel, every row fetched (%d): %.0f ms, +%ld KiB resident\n", model.rowCount(), Ms(timer),
                ResidentKiB() - before);
}

// Runs three timed steps on one window: open, go to the last row, sort. Each is followed by
// processEvents(), so the painting it causes falls inside the measured time. Needs a QApplication,
// which main creates for this mode.
void TimeWindow(const QString &path, const QString &dir)
{
    // The window stores its column widths: keep them beside the database.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir + QStringLiteral("/settings"));
    ApplicationState app;
    app.DbName = path;
    ViewState view;
    view.ViewQuery(ViewKind::AllAddresses) = ViewQueryRow::ForCondition({});
    AnalyzerSettings settings;
    // Comes after setPath, which has no effect on QSettings objects that already exist.
    SettingsStore store(QStringLiteral("view-bench"));
    BrowseContext context{app, view, settings, store, [](const QString &) {}, [] { return AccessFilter::All; }};
    // Declared after the objects context is built from, so the area and the windows in it are
    // destroyed before them.
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    QApplication::processEvents();
    const long before = ResidentKiB();
    QElapsedTimer timer;
    timer.start();
    // No delete is needed: addSubWindow below puts the window in a subwindow that belongs to the
    // area.
    auto *window = new frmDataGrid(context);
    window->OpenView(ViewKind::AllAddresses);
    area.addSubWindow(window)->showMaximized();
    QApplication::processEvents();
    std::printf("window: open, count and first screen painted: %.0f ms (%lld rows)\n", Ms(timer),
                view.ViewQuery(ViewKind::AllAddresses).RecordCount);
    timer.start();
    DataGrid *grid = window->grid();
    grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
    grid->scrollToBottom();
    QApplication::processEvents();
    std::printf("window: last row (%d) made current and painted: %.0f ms\n", grid->currentIndex().row() + 1, Ms(timer));
    timer.start();
    // Emits the signal a click on the first header would send, so the connected sort runs without
    // a mouse event.
    emit grid->horizontalHeader()->sectionClicked(0);
    QApplication::processEvents();
    std::printf("window: header sort on [ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ] painted: %.0f ms\n", Ms(timer));
    std::printf("window: +%ld KiB resident\n", ResidentKiB() - before);
    // Closes the windows while settings and store still exist, so that what they save on closing
    // has somewhere to go.
    area.closeAllSubWindows();
}

} // namespace

int main(int argc, char *argv[])
{
    // Only the window needs a display (offscreen will do).
    const bool window = argc > 3 && QByteArray(argv[3]) == "window";
    const std::unique_ptr<QCoreApplication> application =
        window ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: view-bench ROWS DIR [RUNS | scan | qsqlquerymodel | window]\n");
        return 2;
    }
    const qint64 rows = QByteArray(argv[1]).toLongLong();
    const QByteArray mode = argc > 3 ? QByteArray(argv[3]) : QByteArray("5");
    // The third argument is a mode or a run count: "12" gives 12 runs, and a word that is no
    // number reads as 0 and is raised to 1, so every median has a value.
    const int runs = std::max(1, mode.toInt());
    const QString path = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/view-%1.mdb").arg(rows);
    try {
        // Only the name is checked: a change to Generate shows only after the old file is deleted.
        if (!QFile::exists(path)) {
            QElapsedTimer timer;
            timer.start();
            Generate(path, rows);
            std::printf("generated %lld rows in %.1f s\n", rows, timer.elapsed() / 1000.0);
        }
        if (mode == "scan") {
            ScanAll(path);
            return 0;
        }
        if (window) {
            TimeWindow(path, QString::fromLocal8Bit(argv[2]));
            return 0;
        }
        if (mode == "qsqlquerymodel") {
            FetchAllQSqlQueryModel(path);
            return 0;
        }
        Timings t;
        for (int i = 0; i < runs; ++i)
            RunOnce(path, t);
        std::printf("rows %lld, runs %d, medians in ms\n", rows, runs);
        const std::pair<const char *, std::vector<double> *> lines[] = {
            {"all addresses: COUNT(*)", &t.count},
            {"all addresses: first rows shown", &t.first},
            {"all addresses: last rows (move last)", &t.last},
            {"all addresses: middle rows (jump)", &t.middle},
            {"sort by [ﾕｰｻﾞ名] (no index): first rows", &t.sortUser},
            {"sort by [ﾕｰｻﾞ名] (no index): last rows", &t.sortUserLast},
            {"sort by [対象URL] desc (index): first rows", &t.sortUrl},
        };
        for (const auto &[name, values] : lines)
            std::printf("  %-45s %10.1f\n", name, Median(*values));
        for (auto &[name, times] : t.views) {
            std::printf("  %-45s %10.1f\n", (name + " view: COUNT(*)").c_str(), Median(times.count));
            std::printf("  %-45s %10.1f\n", (name + " view: first rows shown").c_str(), Median(times.first));
        }
        // RunOnce has closed its database and dropped its model by now, so this is what the
        // process keeps between runs.
        std::printf("resident after the runs: %ld KiB\n", ResidentKiB());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "view-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
