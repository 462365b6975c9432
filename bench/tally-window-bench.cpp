// tally-window-bench DB.mdb DIR [RUNS [SERVER]]: times each tally window as a
// user opens it from an all-address list window over DB: construction (which
// runs the tally), showing and the first paint. RUNS runs per window (default
// 1), their median printed; the all-address measures the windows read
// (ViewPeriod, LogDayCount) are timed first. With SERVER
// (clickhouse://[user@]host[:port]/database, holding the same rows; the
// password from QUILVO_CLICKHOUSE_PASSWORD) every window is timed on the
// server too, as the analyzer opens it while connected, runs interleaved with
// the file's. Settings the windows store at close go to DIR.
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/store/ClickHousePassword.h"
#include "analyzer/store/ClickHouseStore.h"
#include "analyzer/store/StoreLocation.h"
#include "analyzer/tally/TallyGridModel.h"
#include "analyzer/tally/frmSyukei.h"
#include "analyzer/tally/frmSyukeiC.h"
#include "analyzer/tally/frmSyukeiC2.h"
#include "analyzer/tally/frmSyukeiG.h"
#include "common/ErrorReport.h"
#include "common/SettingsStore.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <type_traits>
#include <vector>

using namespace quilvo;

namespace {

long PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// What the window shows, to tell the stores' results apart: a grid's rows
// and columns, the chart's records.
template <class Window> QString Shown(const Window &window)
{
    if constexpr (std::is_base_of_v<TallyWindow, Window>)
        return QStringLiteral("%1 x %2").arg(window.model()->rowCount()).arg(window.model()->columnCount());
    else {
        double total = 0;
        for (const double value : window.values().weekday)
            total += value;
        return QStringLiteral("%1 records").arg(total, 0, 'f', 0);
    }
}

// Seconds from the window's construction to its first paint; shown: what it showed.
template <class Window> double OpenWindow(BrowseContext &context, const StoreTalliesOpener &server, QString &shown)
{
    QElapsedTimer timer;
    timer.start();
    auto window = std::make_unique<Window>(context, nullptr, server);
    window->show();
    QApplication::processEvents();
    const double seconds = timer.nsecsElapsed() / 1e9;
    shown = Shown(*window);
    return seconds;
}

// runs of the window on the file and, with server, on the server; the medians side by side.
template <class Window>
void TimeWindow(const char *name, BrowseContext &context, int runs, const StoreTalliesOpener &server)
{
    std::vector<double> onFile, onServer;
    QString fileShows, serverShows;
    for (int run = 0; run < runs; ++run) {
        onFile.push_back(OpenWindow<Window>(context, {}, fileShows));
        if (server)
            onServer.push_back(OpenWindow<Window>(context, server, serverShows));
    }
    if (server)
        std::printf("%8.2f s file   %8.2f s server   peak RSS %5ld MB   %s   (file %s, server %s)\n", Median(onFile),
                    Median(onServer), PeakRssMb(), name, qPrintable(fileShows), qPrintable(serverShows));
    else
        std::printf("%8.2f s   peak RSS %5ld MB   %s   (%s)\n", Median(onFile), PeakRssMb(), name,
                    qPrintable(fileShows));
    std::fflush(stdout);
}

// The tallies of the server named by text, opened anew for each window as
// the connected analyzer opens them. Empty for no text. Throws StepError.
StoreTalliesOpener ServerTallies(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString error;
    const std::optional<StoreLocation> location = ParseStoreLocation(text, error);
    const ClickHouseEndpoint *given = location ? std::get_if<ClickHouseEndpoint>(&*location) : nullptr;
    if (!given)
        throw StepError(location ? QStringLiteral("%1: not a server").arg(text) : error);
    ClickHouseEndpoint endpoint = *given;
    endpoint.password = ReadClickHousePassword({});
    return [endpoint](const CancelCheck &check) -> std::unique_ptr<StoreTallies> {
        return OpenClickHouseStore(endpoint, check);
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tally-window-bench DB.mdb DIR [RUNS [SERVER]]\n");
        return 2;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[2]));
    ApplicationState state;
    state.DbName = QString::fromLocal8Bit(argv[1]);
    ViewState view;
    view.ViewQuery(ViewKind::AllAddresses) = ViewQueryRow::ForCondition({});
    view.CurrentViewKind = ViewKind::AllAddresses;
    AnalyzerSettings settings;
    SettingsStore store(QStringLiteral("tally-window-bench"));
    BrowseContext context{state, view, settings, store, [](const QString &) {}, [] { return AccessFilter::All; }};
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    try {
        const StoreTalliesOpener server = ServerTallies(argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString());
        QElapsedTimer timer;
        timer.start();
        {
            LogDatabase db(state.DbName, LogAccess::ReadOnly);
            MeasureAllAddressView(db.database(), view);
        }
        std::printf("%8.2f s   all-address measures (%d days, LogSpanDays %d)\n", timer.nsecsElapsed() / 1e9,
                    view.LogDayCount, view.LogSpanDays);
        TimeWindow<frmSyukei>("frmSyukei (URL集計)", context, runs, server);
        TimeWindow<frmSyukeiG>("frmSyukeiG (時間帯集計)", context, runs, server);
        TimeWindow<frmSyukeiC2>("frmSyukeiC2 (ｸﾛｽ集計１, default unit)", context, runs, server);
        TimeWindow<frmSyukeiC>("frmSyukeiC (ｸﾛｽ集計２)", context, runs, server);
    } catch (const StepError &error) {
        std::fprintf(stderr, "tally-window-bench: %s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
