// tally-window-bench DB.mdb DIR: times each tally window as a user opens it
// from an all-address list window over DB: construction (which runs the
// tally), showing and the first paint. One run per window; the all-address
// measures the windows read (ViewPeriod, LogDayCount) are timed first.
// Settings the windows store at close go to DIR.
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/tally/frmSyukei.h"
#include "analyzer/tally/frmSyukeiC.h"
#include "analyzer/tally/frmSyukeiC2.h"
#include "analyzer/tally/frmSyukeiG.h"
#include "common/ErrorReport.h"
#include "common/SettingsStore.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

using namespace quilvo;

namespace {

long PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

template <class Window> void TimeWindow(const char *name, BrowseContext &context)
{
    QElapsedTimer timer;
    timer.start();
    auto window = std::make_unique<Window>(context);
    window->show();
    QApplication::processEvents();
    std::printf("%8.2f s   peak RSS %5ld MB   %s\n", timer.nsecsElapsed() / 1e9, PeakRssMb(), name);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tally-window-bench DB.mdb DIR\n");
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
    try {
        QElapsedTimer timer;
        timer.start();
        {
            LogDatabase db(state.DbName, LogAccess::ReadOnly);
            MeasureAllAddressView(db.database(), view);
        }
        std::printf("%8.2f s   all-address measures (%d days, LogSpanDays %d)\n", timer.nsecsElapsed() / 1e9,
                    view.LogDayCount, view.LogSpanDays);
        TimeWindow<frmSyukei>("frmSyukei (URL集計)", context);
        TimeWindow<frmSyukeiG>("frmSyukeiG (時間帯集計)", context);
        TimeWindow<frmSyukeiC2>("frmSyukeiC2 (ｸﾛｽ集計１, default unit)", context);
        TimeWindow<frmSyukeiC>("frmSyukeiC (ｸﾛｽ集計２)", context);
    } catch (const StepError &error) {
        std::fprintf(stderr, "tally-window-bench: %s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
