// list-window-bench OUT_DIR FILE.mdb
// list-window-bench OUT_DIR clickhouse HTTP_PORT DATABASE
// Times the all-address list window as a user meets it, on a database file or
// on a server's database: opening (the count) to the first paint of its rows,
// Ctrl+End to the last rows painted, the scroll bar dragged to the middle, and
// a header click on 対象URL to its first rows. Run offscreen
// (QT_QPA_PLATFORM=offscreen); each step's picture goes to OUT_DIR, and so do
// the settings the window keeps. One run each.
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/DataGrid.h"
#include "analyzer/browse/LogListModel.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/store/ClickHouseServerList.h"
#include "common/ErrorReport.h"
#include "common/SettingsStore.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSettings>
#include <cstdio>
#include <memory>

using namespace quilvo;

namespace {

bool Shown(frmDataGrid &window, int row)
{
    return row >= 0 && !window.model()->data(window.model()->index(row, kUrlColumn)).toString().isEmpty();
}

// Lets the window's events run until the grid's top visible row and its
// current row (both of them where the step went) show their URLs.
void UntilPainted(frmDataGrid &window)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 120'000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        DataGrid &grid = *window.grid();
        if (Shown(window, grid.rowAt(0)) && Shown(window, grid.currentIndex().row()))
            return;
    }
    throw StepError(QStringLiteral("the rows never came"));
}

void Step(frmDataGrid &window, const QString &folder, const char *name, const std::function<void()> &action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    UntilPainted(window);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    window.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    std::printf("%8.3f s  %s\n", seconds, name);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool onServer = argc == 5 && QByteArray(argv[2]) == "clickhouse";
    if (argc != 3 && !onServer) {
        std::fprintf(stderr, "usage: list-window-bench OUT_DIR (FILE.mdb | clickhouse HTTP_PORT DATABASE)\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    ApplicationState state;
    state.DisplayedFields = SetDisplayedFields(QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,接続日時,送信ﾊﾞｲﾄ,ｻｰﾋﾞｽ状態,対象URL"));
    ViewState view;
    view.ViewQuery(ViewKind::AllAddresses) = ViewQueryRow::ForCondition({});
    AnalyzerSettings settings;
    SettingsStore store(QStringLiteral("list-window-bench"));
    BrowseContext context{state, view, settings, store, [](const QString &) {}, [] { return AccessFilter::All; }};
    try {
        std::unique_ptr<ServerList> server;
        if (onServer) {
            ClickHouseEndpoint endpoint;
            endpoint.port = std::atoi(argv[3]);
            endpoint.database = QString::fromLocal8Bit(argv[4]);
            server = OpenServerList(endpoint);
            context.server = server.get();
            std::printf("%s\n", qPrintable(server->location()));
        } else {
            state.DbName = QString::fromLocal8Bit(argv[2]);
            std::printf("%s\n", qPrintable(state.DbName));
        }
        frmDataGrid window(context);
        window.resize(1000, 600);
        Step(window, folder, "open", [&] {
            window.OpenView(ViewKind::AllAddresses);
            window.show();
        });
        const qint64 rows = view.ViewQuery(ViewKind::AllAddresses).RecordCount;
        std::printf("          %lld rows\n", static_cast<long long>(rows));
        Step(window, folder, "ctrl-end", [&] {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QApplication::sendEvent(window.grid(), &key);
        });
        Step(window, folder, "middle", [&] {
            QScrollBar *bar = window.grid()->verticalScrollBar();
            bar->setValue(bar->maximum() / 2);
            window.grid()->setCurrentIndex(window.model()->index(window.grid()->rowAt(0), 0));
        });
        Step(window, folder, "sort-url",
             [&] { emit window.grid()->horizontalHeader()->sectionClicked(kUrlColumn); });
    } catch (const StepError &error) {
        std::fprintf(stderr, "list-window-bench: %s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
