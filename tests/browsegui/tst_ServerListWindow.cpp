// The list window on a server against the list window on a file holding the
// same rows: each view's caption count and status text, every row in the
// window's own order and after a header sort, and the CSV rows; a server
// that stops answering mid-scroll (中止 in the wait dialog) and one that is
// killed (the error report, 中止 keeps what the window showed); a picture of
// the window on the server.
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/DataGrid.h"
#include "analyzer/browse/ListControlPanel.h"
#include "analyzer/browse/ListWindowText.h"
#include "analyzer/browse/LogListModel.h"
#include "analyzer/browse/PeriodSelection.h"
#include "analyzer/browse/ServerWait.h"
#include "analyzer/browse/TargetFilter.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/output/CommonDialog.h"
#include "analyzer/output/HardCopy.h"
#include "analyzer/output/ListCsvSource.h"
#include "analyzer/output/ServerListCsvSource.h"
#include "analyzer/store/ClickHouseServerList.h"
#include "analyzer/tally/TallySource.h"
#include "common/SettingsStore.h"
#include "support/ClickHouseServer.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TwinListStores.h"
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace quilvo;
using quilvo::test::ClickHouseServer;

// QTest passes the values of a data row as typed variants, so the enums used as column types are
// declared as metatypes.
Q_DECLARE_METATYPE(quilvo::ViewKind)
Q_DECLARE_METATYPE(quilvo::AccessFilter)

namespace {

// Large enough that the rows near the middle (1500) and the end (2999) lie far from the first
// screen, which the scrolling tests below rely on.
constexpr int kRows = 3000;

// A window's contexts: one for the file, one for the server.
struct Side {
    // Written by the context's status callback, which holds the address of this Side, so a Side
    // must stay where it is for as long as its context is in use.
    QString status;
    std::unique_ptr<BrowseContext> context;
};

// Presses 中止 in the wait dialog once it shows (its first picture saved for the eye).
struct WaitStopper {
    // Stays true after the dialog has closed, so a test can check afterwards that the read really
    // went through the wait dialog.
    bool dialogShown = false;
    QTimer timer;
    WaitStopper()
    {
        // The timer belongs to the test's own thread, so it fires only when events are processed
        // while the read is still waiting. The connection ends with the timer, which is a member,
        // so the captured pointer cannot outlive the object.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *wait = qobject_cast<ServerWait *>(top); wait && wait->isVisible()) {
                    // Every tick that finds the dialog clicks the button, but the exchange lets
                    // only the first one save the picture.
                    if (!std::exchange(dialogShown, true))
                        wait->grab().save(QCoreApplication::applicationDirPath() +
                                          QStringLiteral("/server-wait.png"));
                    wait->cmdStop->click();
                }
            }
        });
        timer.start(100);
    }
};

} // namespace

class tst_ServerListWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void viewsEqualTheFiles_data();
    void viewsEqualTheFiles();
    void narrowedViewsEqualTheFiles_data();
    void narrowedViewsEqualTheFiles();
    void headerSortEqualsTheFiles();
    void csvEqualsTheFiles();
    void stoppedReadKeepsTheRows();
    void stoppedCountOpensNothing();
    void killedServerReportsAndKeepsTheRows();
    void hardCopyReadsTheRowsItShows();
    void picture();

private:
    // Both overloads leave the window in the MDI area, and cleanup() closes it there.
    frmDataGrid *Open(Side &side, ViewKind kind, AccessFilter filter);
    frmDataGrid *Open(Side &side, ViewKind kind, const ViewConditionInputs &inputs);
    // The shown text of a cell, read from the server first where not at hand.
    static QString Cell(frmDataGrid &w, int row, int column);
    static void CompareRows(frmDataGrid &file, frmDataGrid &server);

    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    SettingsStore store{kAnalyzerApplication};
    ApplicationState app;
    ViewState view;
    AnalyzerSettings settings;
    // Both contexts read the filter through a callback that returns this one value, so two windows
    // under comparison must be opened with the same filter.
    AccessFilter accessFilter = AccessFilter::All;
    // Members are destroyed from the bottom up: the area with its windows goes first, then the
    // contexts, the server list and at last the server process. Moving a member changes that
    // order.
    std::unique_ptr<ClickHouseServer> server;
    std::unique_ptr<ServerList> serverList;
    Side file, onServer;
    QMdiArea area;
};

void tst_ServerListWindow::initTestCase()
{
    // A skip in initTestCase skips every test of the class, so a machine without the server
    // reports a skip and not a row of failures.
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QString error;
    server = ClickHouseServer::Start(error);
    QVERIFY2(server, qPrintable(error));
    app = MakeApplicationState(env.dir(), env.dir(), {});
    app.DbName = env.dir() + QStringLiteral("twins.mdb");
    // One call writes the same rows to the file and to the server. Every later comparison rests on
    // these two stores being equal.
    test::WriteTwinListStores(app.DbName, server->endpoint(), kRows);
    app.TotalRecords = kRows;
    app.DisplayedFields = SetDisplayedFields(QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,接続日時,対象URL"));
    settings = AnalyzerSettings::Load(store, env.dir());
    serverList = OpenServerList(server->endpoint());
    // The lambda captures the pointer to the member by value, so each context writes its own
    // status text although both share app, view, settings and store.
    for (Side *side : {&file, &onServer}) {
        side->context = std::make_unique<BrowseContext>(BrowseContext{
            app, view, settings, store, [side](const QString &text) { side->status = text; },
            [this] { return accessFilter; }});
    }
    // This pointer is the only difference between the two contexts; it makes the second one read
    // from the server.
    onServer.context->server = serverList.get();
    area.resize(900, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
}

void tst_ServerListWindow::cleanup()
{
    area.closeAllSubWindows();
    prompt.messages.clear();
    // An answer that a failed test left in the queue would otherwise be given to the next test's
    // message.
    prompt.messageAnswers.clear();
}

frmDataGrid *tst_ServerListWindow::Open(Side &side, ViewKind kind, AccessFilter filter)
{
    ViewConditionInputs inputs;
    inputs.filter = filter;
    return Open(side, kind, inputs);
}

// Puts the condition into the shared view state first, because OpenView takes it from there,
// counts its rows and writes RecordCount back. The row is built anew from the condition alone, so
// a count left by the window opened before cannot pass for this window's own.
frmDataGrid *tst_ServerListWindow::Open(Side &side, ViewKind kind, const ViewConditionInputs &inputs)
{
    accessFilter = inputs.filter;
    view.ViewQuery(kind) = ViewQueryRow::ForCondition(BuildViewCondition(kind, inputs, view).condition);
    auto *w = new frmDataGrid(*side.context);
    w->OpenView(kind);
    area.addSubWindow(w)->showNormal();
    return w;
}

// Asking the model for a cell that is not at hand gives an empty text and notes the row as wanted;
// readWanted() then fetches it and the second data() finds it. A cell that really is empty takes
// the same path and stays empty.
QString tst_ServerListWindow::Cell(frmDataGrid &w, int row, int column)
{
    const QModelIndex index = w.model()->index(row, column);
    QString text = w.model()->data(index).toString();
    if (text.isEmpty()) {
        w.model()->readWanted();
        text = w.model()->data(index).toString();
    }
    return text;
}

// A failed QCOMPARE returns from this helper only. The test is marked as failed, but its calling
// function goes on with the next line.
void tst_ServerListWindow::CompareRows(frmDataGrid &fileWindow, frmDataGrid &serverWindow)
{
    // The sizes come first, because the loops run to the file's counts and use the same indexes on
    // the server's model.
    QCOMPARE(serverWindow.model()->rowCount(), fileWindow.model()->rowCount());
    QCOMPARE(serverWindow.model()->columnCount(), fileWindow.model()->columnCount());
    for (int row = 0; row < fileWindow.model()->rowCount(); ++row) {
        // Counts the model's columns and not the grid's, so hidden columns are compared too.
        for (int column = 0; column < fileWindow.model()->columnCount(); ++column)
            QCOMPARE(Cell(serverWindow, row, column), Cell(fileWindow, row, column));
    }
}

void tst_ServerListWindow::viewsEqualTheFiles_data()
{
    QTest::addColumn<ViewKind>("kind");
    QTest::addColumn<AccessFilter>("filter");
    for (const ViewKind kind : {ViewKind::AllAddresses, ViewKind::PrivateAddresses, ViewKind::GlobalAddresses,
                                ViewKind::AccessErrors}) {
        // Four views with two filters give eight rows. The error view is run with the normal-only
        // filter as well, so that both stores must treat that pairing alike.
        for (const AccessFilter filter : {AccessFilter::All, AccessFilter::NormalOnly})
            QTest::addRow("%d %s", int(kind), filter == AccessFilter::All ? "all" : "normal only") << kind << filter;
    }
}

void tst_ServerListWindow::viewsEqualTheFiles()
{
    QFETCH(ViewKind, kind);
    QFETCH(AccessFilter, filter);
    frmDataGrid *fileWindow = Open(file, kind, filter);
    // Taken before the second Open, which replaces the same ViewQuery row with the server's.
    const qint64 fileCount = view.ViewQuery(kind).RecordCount;
    frmDataGrid *serverWindow = Open(onServer, kind, filter);
    QCOMPARE(view.ViewQuery(kind).RecordCount, fileCount);
    QCOMPARE(serverWindow->windowTitle(), fileWindow->windowTitle());
    QCOMPARE(onServer.status, file.status);
    CompareRows(*fileWindow, *serverWindow);
    // 更　新 with a target URL counts and reads on the server too.
    for (frmDataGrid *w : {fileWindow, serverWindow}) {
        w->panel()->cmbTarget[0]->setCurrentIndex(int(TargetUrlChoice::SpecifiedUrl));
        // QComboBox sends activated only for a user's choice and not for setCurrentIndex, so the
        // signal is sent by hand to make the panel react as it would to a click.
        emit w->panel()->cmbTarget[0]->activated(int(TargetUrlChoice::SpecifiedUrl));
        w->panel()->cmbTarget[1]->setEditText(QStringLiteral("/a/*"));
        w->Refresh();
    }
    // The caption holds the count, so this line compares the two counts after the refresh.
    QCOMPARE(serverWindow->windowTitle(), fileWindow->windowTitle());
    CompareRows(*fileWindow, *serverWindow);
}

// The views that narrow by a typed address or a period with weekdays.
void tst_ServerListWindow::narrowedViewsEqualTheFiles_data()
{
    QTest::addColumn<ViewKind>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<MatchSense>("sense");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("weekday"); // 1 Sunday .. 7 Saturday; 0: every day
    // An empty address or date means that the row does not narrow by it; the test takes an empty
    // first date as the whole period.
    const QString none;
    QTest::newRow("address host.*, letter case folded")
        << ViewKind::SpecifiedAddress << QStringLiteral("host.*") << MatchSense::Including << none << none << 0;
    QTest::newRow("address not 10.*")
        << ViewKind::SpecifiedAddress << QStringLiteral("10.*") << MatchSense::Excluding << none << none << 0;
    QTest::newRow("the second day") << ViewKind::AllAddresses << none << MatchSense::Including
                                    << QStringLiteral("2021-03-02") << QStringLiteral("2021-03-02") << 0;
    // 2021-03-01 is a Monday and the 2nd a Tuesday, so weekday 2 keeps only one of the two days in
    // the period.
    QTest::newRow("errors on Mondays") << ViewKind::AccessErrors << none << MatchSense::Including
                                       << QStringLiteral("2021-03-01") << QStringLiteral("2021-03-02") << 2;
}

void tst_ServerListWindow::narrowedViewsEqualTheFiles()
{
    QFETCH(ViewKind, kind);
    QFETCH(QString, address);
    QFETCH(MatchSense, sense);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, weekday);
    ViewConditionInputs inputs;
    inputs.specified = {address, sense, address};
    if (first.isEmpty()) {
        view.SetWholePeriod();
    } else {
        WeekdayBoxes boxes{};
        // Box 0 stands for every day and boxes 1 to 7 for the weekdays. Weekday 0 sets all of
        // them; weekday 2 clears all of them and the next line sets box 2 alone.
        boxes.fill(weekday == 0);
        boxes[size_t(weekday)] = true;
        PeriodRun run;
        run.selection.StartPos = 0;
        run.selection.EndPos = 1;
        run.condition = MakePeriodCondition(QDate::fromString(first, Qt::ISODate),
                                            QDate::fromString(last, Qt::ISODate), boxes);
        // The period has to be in the view state before Open, which hands that state to
        // BuildViewCondition.
        view.ApplyPeriod(run);
    }
    frmDataGrid *fileWindow = Open(file, kind, inputs);
    const qint64 fileCount = view.ViewQuery(kind).RecordCount;
    frmDataGrid *serverWindow = Open(onServer, kind, inputs);
    // Put back only after both windows have their condition, yet before the checks: a failing
    // check returns at once and would leave the period set for the tests that follow.
    view.SetWholePeriod();
    // A condition that matches nothing or everything would make two equal lists prove nothing
    // about the narrowing.
    QVERIFY2(fileCount > 0 && fileCount < kRows, qPrintable(QString::number(fileCount)));
    QCOMPARE(view.ViewQuery(kind).RecordCount, fileCount);
    QCOMPARE(serverWindow->windowTitle(), fileWindow->windowTitle());
    CompareRows(*fileWindow, *serverWindow);
}

void tst_ServerListWindow::headerSortEqualsTheFiles()
{
    frmDataGrid *fileWindow = Open(file, ViewKind::AllAddresses, AccessFilter::All);
    frmDataGrid *serverWindow = Open(onServer, ViewKind::AllAddresses, AccessFilter::All);
    for (const int column : {0, 3, 6}) {
        for (int click = 0; click < 2; ++click) { // ascending, then descending
            for (frmDataGrid *w : {fileWindow, serverWindow}) {
                QHeaderView *header = w->grid()->horizontalHeader();
                // Column 3 is not among the displayed fields. A hidden section has no width to
                // click on, so it is shown first.
                w->grid()->setColumnHidden(column, false);
                // Clicks the middle of the section, since a press near its edge would start a
                // column resize.
                const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            }
            QCOMPARE(serverWindow->model()->query().sort, fileWindow->model()->query().sort);
            CompareRows(*fileWindow, *serverWindow);
        }
    }
}

void tst_ServerListWindow::csvEqualsTheFiles()
{
    frmDataGrid *w = Open(onServer, ViewKind::AccessErrors, AccessFilter::All);
    const QList<int> columns{0, 2, 3, 6};
    const ListSortTerm byUrl{QStringLiteral("[対象URL]"), Qt::DescendingOrder};
    // The server window's query is reused for the file with only the sort replaced, so both
    // sources select by the same view condition.
    ListQuery fileQuery = w->model()->query();
    fileQuery.sort = byUrl;
    TallySource db(app.DbName);
    ListCsvSource fromFile(db, fileQuery, columns, w->model()->rowCount());
    int waits = 0;
    ServerListCsvSource fromServer(*serverList, w->listFilter(), byUrl, columns, w->model()->rowCount(),
                                   [&waits] { ++waits; });
    // The second pass proves that rewind() starts at the first row again, even after the source
    // has been read to its end.
    for (int pass = 0; pass < 2; ++pass) { // a retried write starts over
        fromFile.rewind();
        fromServer.rewind();
        QCOMPARE(fromServer.headings(), fromFile.headings());
        QStringList fileTexts, serverTexts;
        int rows = 0;
        while (fromFile.next(fileTexts)) {
            QVERIFY(fromServer.next(serverTexts));
            QCOMPARE(serverTexts, fileTexts);
            ++rows;
        }
        // The loop ends with the file's last row, so this check catches a server source that holds
        // more rows than the file.
        QVERIFY(!fromServer.next(serverTexts));
        QCOMPARE(rows, w->model()->rowCount());
    }
}

// A server that stops answering while the window scrolls: past a second the
// wait dialog shows, its 中止 ends the read at once, and the window keeps the
// rows it showed and stays usable.
void tst_ServerListWindow::stoppedReadKeepsTheRows()
{
    frmDataGrid *w = Open(onServer, ViewKind::AllAddresses, AccessFilter::All);
    // Read while the server still answers, so that this row is at hand when the server is paused.
    const QString first = Cell(*w, 0, 6);
    QVERIFY(!first.isEmpty());
    server->pause();
    // Serves as a scope guard: a failing check leaves the function early, and without it the
    // server would stay paused for every later test. After a full run resume() is called a second
    // time here.
    const std::unique_ptr<ClickHouseServer, void (*)(ClickHouseServer *)> thaw(server.get(), [](ClickHouseServer *s) {
        s->resume();
    });
    WaitStopper stopper;
    QElapsedTimer timer;
    timer.start();
    // data() returns at once with an empty text and only marks the row as wanted. The wait happens
    // in the readWanted() below.
    QCOMPARE(w->model()->data(w->model()->index(kRows - 1, 6)).toString(), QString());
    w->model()->readWanted();
    QVERIFY(stopper.dialogShown);
    // The lower bound proves that the wait lasted at least the quiet time, the upper one that the
    // click ended it.
    QVERIFY2(timer.elapsed() >= ServerWait::kQuietMs && timer.elapsed() < 10'000,
             qPrintable(QString::number(timer.elapsed())));
    QVERIFY(prompt.messages.isEmpty()); // stopped, not failed
    QCOMPARE(Cell(*w, 0, 6), first);
    server->resume();
    // The rows given up on are asked for again once the user scrolls elsewhere.
    QCOMPARE(Cell(*w, kRows - 1, 6), QString());
    // Reading row 1500 counts as scrolling elsewhere, so row 2999, which was still empty just
    // before, is read again on the next line.
    QVERIFY(!Cell(*w, kRows / 2, 6).isEmpty());
    QVERIFY(!Cell(*w, kRows - 1, 6).isEmpty());
}

// 中止 of the count of a view that a silent server does not answer: the
// window opens nothing, without an error report.
void tst_ServerListWindow::stoppedCountOpensNothing()
{
    server->pause();
    const std::unique_ptr<ClickHouseServer, void (*)(ClickHouseServer *)> thaw(server.get(), [](ClickHouseServer *s) {
        s->resume();
    });
    WaitStopper stopper;
    view.ViewQuery(ViewKind::AllAddresses) = ViewQueryRow::ForCondition({});
    // Built directly and not through Open, which drops the result of OpenView and would put the
    // window into the area.
    frmDataGrid w(*onServer.context);
    QVERIFY(!w.OpenView(ViewKind::AllAddresses));
    QVERIFY(stopper.dialogShown);
    QCOMPARE(w.model()->rowCount(), 0);
    QVERIFY(prompt.messages.isEmpty());
}

// A server killed mid-scroll: the error report with 再試行 / 中止 at once, no
// hang; after 中止 the window shows what it showed and closes normally.
void tst_ServerListWindow::killedServerReportsAndKeepsTheRows()
{
    QString error;
    // Uses a server of its own, because the shared one has to survive for the remaining tests.
    auto own = ClickHouseServer::Start(error);
    QVERIFY2(own, qPrintable(error));
    const QString path = env.dir() + QStringLiteral("killed.mdb");
    test::WriteTwinListStores(path, own->endpoint(), kRows);
    auto ownList = OpenServerList(own->endpoint());
    Side side;
    side.context = std::make_unique<BrowseContext>(BrowseContext{
        app, view, settings, store, [&side](const QString &text) { side.status = text; },
        [this] { return accessFilter; }});
    side.context->server = ownList.get();
    frmDataGrid *w = Open(side, ViewKind::AllAddresses, AccessFilter::All);
    const QString first = Cell(*w, 0, 6);
    QVERIFY(!first.isEmpty());
    own->crash();
    // Queued before the read, since the scripted prompt needs its answer ready when the report
    // comes up.
    prompt.messageAnswers.enqueue(Abort);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(Cell(*w, kRows / 2, 6), QString());
    QVERIFY2(timer.elapsed() < 10'000, qPrintable(QString::number(timer.elapsed())));
    // Waits, as the report may come up only after the read has returned to the event loop.
    QTRY_COMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].title, QStringLiteral("実行時ｴﾗｰが発生しました"));
    QCOMPARE(prompt.messages[0].buttons, MsgButtons::AbortRetryIgnore);
    QCOMPARE(Cell(*w, 0, 6), first);
    // The same rows are not asked for again until the user scrolls elsewhere.
    QCOMPARE(w->model()->data(w->model()->index(kRows / 2, 6)).toString(), QString());
    // Gives the event loop time to start another read, so that the unchanged message count below
    // means that none was reported.
    QTest::qWait(50);
    QCOMPARE(prompt.messages.size(), 1);
    // The window uses the context in the local Side, which is gone before cleanup() runs, so it
    // has to be closed here.
    area.closeAllSubWindows();
}

// The hard copy of a server's list scrolled where no row was read yet shows those rows.
void tst_ServerListWindow::hardCopyReadsTheRowsItShows()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is missing");
    frmDataGrid *fileWindow = Open(file, ViewKind::AllAddresses, AccessFilter::All);
    const QString expected = Cell(*fileWindow, 2000, 2);
    frmDataGrid *w = Open(onServer, ViewKind::AllAddresses, AccessFilter::All);
    // The first ten characters are the date. As the top row has another one, finding the expected
    // text in the print cannot come from the top of the list.
    QVERIFY(!Cell(*w, 0, 2).contains(expected.left(10))); // another day than the top rows
    // Scrolls without calling readWanted(), so the rows in sight are left for the hard copy to
    // fetch.
    w->grid()->scrollTo(w->model()->index(2000, 2), QAbstractItemView::PositionAtTop);
    const QString pdf = env.dir() + QStringLiteral("server-list.pdf");
    PrinterAnswer answer;
    answer.outcome = PrinterOutcome::Chosen;
    answer.choice.outputFileName = pdf;
    prompt.printerAnswers.enqueue(answer);
    CommonDialog dialog;
    PrintHardCopy(*w, dialog, {PrintBackground::White, {}});
    QVERIFY(prompt.messages.isEmpty());
    QProcess text;
    // The dash makes pdftotext write the text to its standard output, where the test reads it.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" in ") + printed));
}

// The window on the server as it shows, for the eye (saved beside the test).
void tst_ServerListWindow::picture()
{
    frmDataGrid *w = Open(onServer, ViewKind::AllAddresses, AccessFilter::All);
    QMdiSubWindow *host = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    host->resize(860, 420);
    // Fetches the rows in sight before the grab; otherwise the picture could show empty cells.
    for (int row = 0; row < 20; ++row)
        QVERIFY(!Cell(*w, row, 2).isEmpty());
    QCoreApplication::processEvents();
    const QString shot = QCoreApplication::applicationDirPath() + QStringLiteral("/server-list-window.png");
    QVERIFY(area.grab().save(shot));
    qInfo("picture: %s", qPrintable(shot));
}

QTEST_MAIN(tst_ServerListWindow)
#include "tst_ServerListWindow.moc"
