// The four tally windows on a real ClickHouse server holding the rows of a
// database file: each grid and chart equal to the same window on the file,
// and a server that dies or falls silent during a tally: the error report
// within the read timeout, never a hang, and the window as it was and usable
// after 中止; 中止 of the progress dialog ends the server's query.
#include "../tally/TallyFixture.h"
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/DataGrid.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/store/ClickHouseStore.h"
#include "analyzer/tally/TallyGridModel.h"
#include "analyzer/tally/frmSyukei.h"
#include "analyzer/tally/frmSyukeiC.h"
#include "analyzer/tally/frmSyukeiC2.h"
#include "analyzer/tally/frmSyukeiG.h"
#include "common/SettingsStore.h"
#include "support/ClickHouseServer.h"
#include "support/ProgressCancel.h"
#include "support/ScriptedPrompt.h"
#include "support/ServerRows.h"
#include "support/TestEnvironment.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace quilvo;
using namespace quilvo::test;

namespace {

constexpr int kRows = 3000;

// index as the list window's tally buttons: 0 URL, 1 URL × time, 3 client × URL.
std::unique_ptr<TallyWindow> MakeWindow(int index, BrowseContext &context, const StoreTalliesOpener &server)
{
    // Any index other than 0 and 1, so also 3, gives the client × URL window. An empty opener
    // leaves the window counting the file named in the context.
    switch (index) {
    case 0:
        return std::make_unique<frmSyukei>(context, nullptr, server);
    case 1:
        return std::make_unique<frmSyukeiC2>(context, nullptr, server);
    default:
        return std::make_unique<frmSyukeiC>(context, nullptr, server);
    }
}

// Lists each column's header and then its cells from top to bottom. Two lists are equal only when
// headers, cell texts and row order agree, so this also shows whether a grid was re-sorted.
QStringList AllTexts(const TallyWindow &window)
{
    const QAbstractItemModel &model = *window.model();
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column) {
        texts << model.headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, column).data().toString();
    }
    return texts;
}

// Takes the endpoint by value: the read timeout is set on this copy alone, and the returned opener
// keeps its own copy, opening a new store at each call.
StoreTalliesOpener OpenerOf(ClickHouseEndpoint endpoint, int timeoutSeconds)
{
    endpoint.readTimeout = std::chrono::seconds(timeoutSeconds);
    return [endpoint](const CancelCheck &check) -> std::unique_ptr<StoreTallies> {
        return OpenClickHouseStore(endpoint, check);
    };
}

// Looks for the run-time error title together with the Abort/Retry/Ignore buttons. The message
// text is not compared, so a lost connection and a timeout both count.
bool AskedErrorReport(const ScriptedPrompt &prompt)
{
    for (const AskedMessage &message : prompt.messages) {
        if (message.title == QStringLiteral("実行時ｴﾗｰが発生しました") &&
            message.buttons == MsgButtons::AbortRetryIgnore)
            return true;
    }
    return false;
}

} // namespace

// Compares tally windows on a server with the same windows on a file, then disturbs the server in
// the middle of a tally. Qt Test runs initTestCase once, which starts the shared server and makes
// the file with the same rows; init and cleanup run around each data row and renew the settings,
// prompt and view state. The tests that pause or crash a server start one of their own, so the
// shared one stays usable whatever the order of the tests.
class ServerTallyWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gridsEqualTheFile_data();
    void gridsEqualTheFile();
    void chartEqualsTheFile_data();
    void chartEqualsTheFile();
    void serverLostDuringTally_data();
    void serverLostDuringTally();
    void cancelEndsQueryAndKeepsGrid();

private:
    // Call it before making a window: the windows do their first tally with the view they find in
    // the context.
    void setView(ViewKind kind, TargetUrlChoice target);

    // Lives as long as the test object because it holds the folder of m_file; m_env is renewed for
    // each data row.
    TestEnvironment m_files;
    QString m_file;
    std::unique_ptr<ClickHouseServer> m_server;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<SettingsStore> m_store;
    ApplicationState m_app;
    ViewState m_view;
    AnalyzerSettings m_settings;
    std::unique_ptr<BrowseContext> m_context;
};

void ServerTallyWindowsTest::initTestCase()
{
    // A skip here skips every test of the class, so a machine that cannot run the server reports a
    // skip and not failures.
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QString error;
    m_server = ClickHouseServer::Start(error);
    QVERIFY2(m_server, qPrintable(error));
    // The rows as read back from the server, not the generated file, so both sides of a comparison
    // start from the same rows.
    m_file = MakeServerFixture(m_server->endpoint(), m_files.dir(), kRows, 27);
}

void ServerTallyWindowsTest::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_prompt = std::make_unique<ScriptedPrompt>();
    m_store = std::make_unique<SettingsStore>(kAnalyzerApplication);
    m_app = ApplicationState{};
    m_app.DbName = m_file;
    m_view = ViewState{};
    // Wider than the fixture's times, which end by 2024-12-30 23:59:59, so the period cuts off no
    // record.
    m_view.ViewPeriod =
        LogPeriod{QDateTime(QDate(2023, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 12, 31), QTime(23, 59))};
    // Both end days counted: 365 days of 2023 and 366 of 2024.
    m_view.LogSpanDays = 731;
    m_view.LogDayCount = 700;
    // Must follow the reset of m_view, since it writes the condition, kind and target into it.
    setView(ViewKind::AllAddresses, TargetUrlChoice::AllUrls);
    m_settings = AnalyzerSettings{};
    m_context = std::make_unique<BrowseContext>(
        BrowseContext{m_app, m_view, m_settings, *m_store, [](const QString &) {}, [] { return AccessFilter::All; }});
}

void ServerTallyWindowsTest::cleanup()
{
    // The context was built on the store, so it goes first; the rest follows in the reverse order
    // of init.
    m_context.reset();
    m_store.reset();
    m_prompt.reset();
    m_env.reset();
}

void ServerTallyWindowsTest::setView(ViewKind kind, TargetUrlChoice target)
{
    // Stores the condition under its own kind, which the next line makes current. Only the error
    // view narrows the records; any other kind gets an empty condition.
    m_view.ViewQuery(kind) = ViewQueryRow::ForCondition(kind == ViewKind::AccessErrors ? ErrorTerm() : SqlCondition{});
    m_view.CurrentViewKind = kind;
    m_view.TargetChoice = target;
    // The pattern belongs to the specified URL alone; the other choices clear it, so no earlier
    // text remains.
    m_view.TargetText = target == TargetUrlChoice::SpecifiedUrl ? QStringLiteral("/*.htm") : QString();
}

// Sixteen rows: four views for each of the two windows without a time unit, seven units of the URL
// × time window, and that window once more on the errors. A unit of -1 means that the window has
// no unit to choose.
void ServerTallyWindowsTest::gridsEqualTheFile_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("unit");
    QTest::addColumn<ViewKind>("view");
    QTest::addColumn<TargetUrlChoice>("target");
    for (const auto &[name, view, target] :
         {std::tuple{"all", ViewKind::AllAddresses, TargetUrlChoice::AllUrls},
          std::tuple{"errors", ViewKind::AccessErrors, TargetUrlChoice::AllUrls},
          std::tuple{"specified url", ViewKind::AllAddresses, TargetUrlChoice::SpecifiedUrl},
          std::tuple{"data", ViewKind::AllAddresses, TargetUrlChoice::Data}}) {
        QTest::newRow(qPrintable(QStringLiteral("url, %1").arg(name))) << 0 << -1 << view << target;
        QTest::newRow(qPrintable(QStringLiteral("client x url, %1").arg(name))) << 3 << -1 << view << target;
    }
    for (int unit = 0; unit < 7; ++unit)
        QTest::newRow(qPrintable(QStringLiteral("url x time %1").arg(unit)))
            << 1 << unit << ViewKind::AllAddresses << TargetUrlChoice::AllUrls;
    QTest::newRow("url x time 0, errors") << 1 << 0 << ViewKind::AccessErrors << TargetUrlChoice::AllUrls;
}

void ServerTallyWindowsTest::gridsEqualTheFile()
{
    QFETCH(int, index);
    QFETCH(int, unit);
    QFETCH(ViewKind, view);
    QFETCH(TargetUrlChoice, target);
    setView(view, target);
    // Both windows share one context and differ only in the opener, so a difference in the grids
    // comes from where the rows were counted.
    const auto onFile = MakeWindow(index, *m_context, {});
    const auto onServer = MakeWindow(index, *m_context, OpenerOf(m_server->endpoint(), 30));
    // Only rows with index 1 carry a unit of 0 or more, which is what makes the casts to
    // frmSyukeiC2 valid.
    if (unit >= 0) {
        static_cast<frmSyukeiC2 &>(*onFile).cmbDate->setCurrentIndex(unit);
        static_cast<frmSyukeiC2 &>(*onServer).cmbDate->setCurrentIndex(unit);
    }
    // Keeps two empty grids from passing as equal.
    QVERIFY(onFile->model()->rowCount() > 0);
    QCOMPARE(AllTexts(*onServer), AllTexts(*onFile));
    QCOMPARE(onServer->Label1[0]->text(), onFile->Label1[0]->text());
    // An error report would have gone to the scripted prompt, so an empty list shows that neither
    // window raised one.
    QVERIFY(m_prompt->messages.isEmpty());
}

void ServerTallyWindowsTest::chartEqualsTheFile_data()
{
    QTest::addColumn<ViewKind>("view");
    QTest::addColumn<TargetUrlChoice>("target");
    QTest::newRow("all") << ViewKind::AllAddresses << TargetUrlChoice::AllUrls;
    QTest::newRow("errors") << ViewKind::AccessErrors << TargetUrlChoice::AllUrls;
    QTest::newRow("specified url") << ViewKind::AllAddresses << TargetUrlChoice::SpecifiedUrl;
}

void ServerTallyWindowsTest::chartEqualsTheFile()
{
    QFETCH(ViewKind, view);
    QFETCH(TargetUrlChoice, target);
    setView(view, target);
    frmSyukeiG onFile(*m_context);
    frmSyukeiG onServer(*m_context, nullptr, OpenerOf(m_server->endpoint(), 30));
    // Compares with a value-initialized object of the same type: the file's chart must hold some
    // count, or two blank charts would pass below.
    QVERIFY(onFile.values().weekday != decltype(onFile.values().weekday){});
    QCOMPARE(onServer.values().weekday, onFile.values().weekday);
    QCOMPARE(onServer.values().hour, onFile.values().hour);
    // Finds the label by its object name, so renaming lbYobi in the window breaks this lookup.
    const auto summary = [](const frmSyukeiG &window) { return window.findChild<QLabel *>("lbYobi")->text(); };
    QCOMPARE(summary(onServer), summary(onFile));
}

void ServerTallyWindowsTest::serverLostDuringTally_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("killed mid-query") << true;
    QTest::newRow("silent past the read timeout") << false;
}

void ServerTallyWindowsTest::serverLostDuringTally()
{
    QFETCH(bool, killed);
    QString error;
    // A server of this test's own, as it is paused and perhaps crashed and never resumed.
    const std::unique_ptr<ClickHouseServer> server = ClickHouseServer::Start(error);
    QVERIFY2(server, qPrintable(error));
    CopyFileIntoServer(m_file, server->endpoint());
    constexpr int kTimeoutSeconds = 2;
    frmSyukei window(*m_context, nullptr, OpenerOf(server->endpoint(), kTimeoutSeconds));
    window.show();
    // The window has already tallied while the server answered; this is the grid that must survive
    // the failed run.
    const QStringList shown = AllTexts(window);
    QVERIFY(window.model()->rowCount() > 0);

    // Paused before the run, so the query cannot finish before the crash or the timeout.
    server->pause();
    // The timer needs a running event loop, so it must be armed before Jiko, which returns only
    // when the run is over.
    if (killed)
        QTimer::singleShot(300, [&server] { server->crash(); });
    QElapsedTimer clock;
    clock.start();
    window.Jiko(); // the error report answers 中止 (the prompt's first button)
    const qint64 elapsed = clock.elapsed();
    QVERIFY(AskedErrorReport(*m_prompt));
    // Silent: the read timeout (to a second), then at most the KILL QUERY's own
    // wait of 5 s, since a silent server answers that no better.
    QVERIFY2(elapsed < (killed ? 5000 : kTimeoutSeconds * 1000 + 7000), qPrintable(QString::number(elapsed)));
    // At least 1.5 s must pass, which shows that the report came from the 2 s timeout and not from
    // an earlier failure.
    if (!killed)
        QVERIFY2(elapsed >= kTimeoutSeconds * 1000 - 500, qPrintable(QString::number(elapsed)));
    QVERIFY(!window.unloaded());
    QVERIFY(window.isVisible());
    QVERIFY(window.isEnabled());
    QCOMPARE(AllTexts(window), shown);

    // Usable: the grid sorts, and a new run reports again instead of hanging.
    window.model()->sortRows(0, SortDirection::Ascending);
    // Proves that the sort changed something; it relies on the first grid not being in ascending
    // order of column 0 already.
    QVERIFY(AllTexts(window) != shown);
    // Without this the first run's report would satisfy the check after the second run.
    m_prompt->messages.clear();
    clock.restart();
    window.Jiko();
    QVERIFY(AskedErrorReport(*m_prompt));
    // The limit is 9 s for both cases: the server is still dead or silent, and the second run must
    // end as the first did.
    QVERIFY2(clock.elapsed() < kTimeoutSeconds * 1000 + 7000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!window.unloaded());
}

void ServerTallyWindowsTest::cancelEndsQueryAndKeepsGrid()
{
    QString error;
    const std::unique_ptr<ClickHouseServer> server = ClickHouseServer::Start(error);
    QVERIFY2(server, qPrintable(error));
    CopyFileIntoServer(m_file, server->endpoint());
    // With a read timeout of 60 s, a return within 15 s can only come from the cancel, not from
    // the timeout.
    frmSyukeiC window(*m_context, nullptr, OpenerOf(server->endpoint(), 60));
    window.show();
    const QStringList shown = AllTexts(window);
    QVERIFY(window.model()->rowCount() > 0);

    server->pause();
    // Queued before Jiko, since the press has to happen while Jiko is still waiting for the paused
    // server.
    QTimer::singleShot(0, &PressCancelWhenShown);
    QElapsedTimer clock;
    clock.start();
    window.Jiko();
    const qint64 elapsed = clock.elapsed();
    // Resumed only after the time is taken, so that the server's answer cannot be what ended the
    // first run.
    server->resume();
    // The dialog shows after a second; 中止 ends the wait long before the read
    // timeout (the KILL QUERY sent to the silent server waits 5 s at most).
    QVERIFY2(elapsed >= 900 && elapsed < 15000, qPrintable(QString::number(elapsed)));
    // A cancel is not an error: no message is asked, and the grid keeps the earlier counts.
    QVERIFY(m_prompt->messages.isEmpty());
    QCOMPARE(AllTexts(window), shown);
    QVERIFY(window.isEnabled());
    // The server answers the next run.
    window.Jiko();
    QVERIFY(m_prompt->messages.isEmpty());
    // The rows have not changed, so a complete second run must give the same texts as the first
    // tally.
    QCOMPARE(AllTexts(window), shown);
}

// The windows are widgets and need the QApplication this macro makes; the guiless variant would
// not do.
QTEST_MAIN(ServerTallyWindowsTest)
#include "tst_ServerTallyWindows.moc"
