// The view commands of the main window: each view in its list window, the
// focus rule, the private refusal, the specified-address prompt, the switch,
// database errors, and the state kept for the tallies and the next run.
#include "ViewCommandsFixture.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/ViewCommands.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/store/ClickHouseServerList.h"
#include "support/ClickHouseServer.h"
#include "support/TwinListStores.h"
#include "common/Prompt.h"
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QtTest>

using namespace quilvo;
using namespace quilvo::test;

Q_DECLARE_METATYPE(quilvo::ViewKind)

namespace {

// Captions of views limited to successful requests end in this; the error view goes without it,
// whatever the switch says.
const QString kNormalSuffix = QStringLiteral("(正常ｱｸｾｽ分)");

} // namespace

// Each test builds its own ViewFixture, with its own main window, settings and scripted prompt, so
// no test depends on another and there is no init or cleanup.
class tst_ViewCommands : public QObject {
    Q_OBJECT
private slots:
    void eachKindOpensItsWindow_data();
    void eachKindOpensItsWindow();
    void firstViewEnablesCommandsAndMeasures();
    void secondCommandOnlyFocuses();
    void privateRefusedWithoutPattern();
    void specifiedAddressPrompt();
    void switchReopensAddressWindowsOnly();
    void switchWithNoWindowOpensNothing();
    void listWindowStateFromSettings_data();
    void listWindowStateFromSettings();
    void maximisedStateSurvivesMainWindowResize();
    void databaseErrorDiscardsWindow();
    void retryAfterDatabaseErrorOpens();
    void shutdownStoresAnswerAndWindowState();
    void allAddressViewOnAServer();
};

void tst_ViewCommands::eachKindOpensItsWindow_data()
{
    // The command is the button position, 0 to 4; a null answer means that no prompt is expected.
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("normalOnly");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qint64>("count");

    const QString all = QStringLiteral("全ｱﾄﾞﾚｽ表示");
    const QString priv = QStringLiteral("ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ表示");
    const QString global = QStringLiteral("ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽ表示");
    const QString specified = QStringLiteral("指定ｱﾄﾞﾚｽ表示");
    const QString errors = QStringLiteral("ｱｸｾｽｴﾗｰ表示");
    // The counts check each other: private 4 and global 4 make the 8 of all, the pattern's 2 and
    // its exclusion's 6 do too, and the 3 errors are what the normal 5 lacks.
    QTest::newRow("all") << 0 << false << QString() << all << qint64(8);
    QTest::newRow("all, normal only") << 0 << true << QString() << all + kNormalSuffix << qint64(5);
    QTest::newRow("private") << 1 << false << QString() << priv << qint64(4);
    QTest::newRow("private, normal only") << 1 << true << QString() << priv + kNormalSuffix << qint64(1);
    QTest::newRow("global") << 2 << false << QString() << global << qint64(4);
    QTest::newRow("global, normal only") << 2 << true << QString() << global + kNormalSuffix << qint64(4);
    QTest::newRow("specified") << 3 << false << QStringLiteral("172.16.*") << specified << qint64(2);
    QTest::newRow("specified, excluding") << 3 << false << QStringLiteral("not 172.16.*") << specified << qint64(6);
    // No successful row matches this pattern, and the window still has to open, with a count of 0
    // and no message.
    QTest::newRow("specified, normal only")
        << 3 << true << QStringLiteral(" 10.* ") << specified + kNormalSuffix << qint64(0);
    QTest::newRow("errors") << 4 << false << QString() << errors << qint64(3);
    QTest::newRow("errors, switch on has no effect") << 4 << true << QString() << errors << qint64(3);
}

void tst_ViewCommands::eachKindOpensItsWindow()
{
    QFETCH(int, command);
    QFETCH(bool, normalOnly);
    QFETCH(QString, answer);
    QFETCH(QString, caption);
    QFETCH(qint64, count);
    ViewFixture f;
    f.main->toolBar()->Check1->setChecked(normalOnly);
    if (!answer.isNull())
        f.scripted.inputAnswers.enqueue(answer);

    f.Command(command);

    // ViewKind counts from 1 in the order of the commands, so command 4 is kind 5, the errors.
    const ViewKind kind = ViewKind(command + 1);
    QCOMPARE(f.Windows().size(), 1);
    QMdiSubWindow *window = f.Windows().first();
    QVERIFY(qobject_cast<frmDataGrid *>(window->widget()));
    QVERIFY2(window->windowTitle().startsWith(caption), qPrintable(window->windowTitle()));
    // Compared both ways: the suffix must be there when expected and absent when not, which
    // startsWith alone would miss.
    QCOMPARE(window->windowTitle().contains(kNormalSuffix), caption.endsWith(kNormalSuffix));
    QVERIFY(window->isVisible());
    QCOMPARE(f.Count(kind), count);
    QCOMPARE(f.Window(kind), window);
    QCOMPARE(f.scripted.busyDepth, 0);
    QVERIFY(f.scripted.messages.isEmpty());
}

void tst_ViewCommands::firstViewEnablesCommandsAndMeasures()
{
    ViewFixture f;
    QVERIFY(!f.main->toolBar()->ToolCmd[0]->isEnabled());

    f.main->RunAllAddressView();

    for (QPushButton *button : f.main->toolBar()->ToolCmd)
        QVERIFY(button->isEnabled());
    QVERIFY(f.main->toolBar()->Check1->isEnabled());
    QVERIFY(f.main->menus().mnuViewWWWday->isEnabled());
    QVERIFY(f.main->menus().mnuViewDataOK->isEnabled());
    // A reference, so the checks after the switch below read the values measured again, not a copy
    // of the first ones.
    const ViewState &view = f.main->viewState();
    QVERIFY(view.ViewPeriod);
    QCOMPARE(view.ViewPeriod->first, QDateTime(QDate(2024, 1, 6), QTime(10, 0)));
    QCOMPARE(view.ViewPeriod->last, QDateTime(QDate(2024, 1, 13), QTime(18, 0)));
    // 6 to 13 January with both ends counted is 8 days, of which 6 have records.
    QCOMPARE(view.LogSpanDays, 8);
    QCOMPARE(view.LogDayCount, 6);
    QVERIFY(view.ScreenMetrics.borderWidth > 0);
    QVERIFY(view.ScreenMetrics.captionHeight > view.ScreenMetrics.borderWidth);

    // Measured from the view as it was opened: only successful requests with the switch on.
    f.main->toolBar()->Check1->setChecked(true);
    QCOMPARE(view.LogDayCount, 5);
    QCOMPARE(view.ViewPeriod->first, QDateTime(QDate(2024, 1, 6), QTime(10, 0)));
}

void tst_ViewCommands::secondCommandOnlyFocuses()
{
    ViewFixture f;
    f.Command(0);
    f.Command(4);
    QMdiSubWindow *all = f.Window(ViewKind::AllAddresses);
    QCOMPARE(f.main->mdiArea()->activeSubWindow(), f.Window(ViewKind::AccessErrors));
    // Changed patterns and a marked count would show a second query.
    f.main->viewState().PrivateAddressList = {};
    // A query does not count to -1; a second one would put back 8, so finding -1 after the command
    // proves that the window was only activated.
    f.main->viewState().ViewQuery(ViewKind::AllAddresses).RecordCount = -1;

    f.Command(0);

    QCOMPARE(f.Windows().size(), 2);
    QCOMPARE(f.Window(ViewKind::AllAddresses), all);
    QCOMPARE(f.main->mdiArea()->activeSubWindow(), all);
    QCOMPARE(f.Count(ViewKind::AllAddresses), qint64(-1));
}

void tst_ViewCommands::privateRefusedWithoutPattern()
{
    ViewFixture f;
    f.main->viewState().PrivateAddressList = {};

    f.Command(1);

    QCOMPARE(f.Windows().size(), 0);
    QCOMPARE(f.scripted.messages.size(), 1);
    const AskedMessage &message = f.scripted.messages.first();
    QCOMPARE(message.title, QStringLiteral("確認"));
    QCOMPARE(message.text, QStringLiteral("ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽが未指定です。\r\n設定ﾒﾆｭｰの表示ｵﾌﾟｼｮﾝで設定して下さい。"));
    QCOMPARE(message.icon, MsgIcon::Stop);
    QCOMPARE(message.buttons, MsgButtons::Ok);
    // The refusal comes before a query is put together, so the view's stored query stays empty.
    QVERIFY(f.main->viewState().ViewQuery(ViewKind::PrivateAddresses).SelectList.isEmpty());
}

void tst_ViewCommands::specifiedAddressPrompt()
{
    ViewFixture f;
    f.scripted.inputAnswers.enqueue(QStringLiteral("  not 172.16.*  "));
    f.Command(3);

    QCOMPARE(f.scripted.inputValues.size(), 1);
    QCOMPARE(f.scripted.inputTitles[0], QStringLiteral("IPｱﾄﾞﾚｽ指定"));
    QCOMPARE(f.scripted.inputLabels[0], SpecifiedAddressPrompt());
    QCOMPARE(f.scripted.inputValues[0], QStringLiteral("192.168.*"));
    // "not" turns the pattern round: 8 rows less the 2 of 172.16.* leave 6.
    QCOMPARE(f.Count(ViewKind::SpecifiedAddress), qint64(6));
    QVERIFY(f.Window(ViewKind::SpecifiedAddress));

    // Asked every time, with the last answer as typed; a blank answer opens
    // nothing and leaves the old window closed.
    f.scripted.inputAnswers.enqueue(QStringLiteral("   "));
    f.Command(3);
    QCOMPARE(f.scripted.inputValues.size(), 2);
    QCOMPARE(f.scripted.inputValues[1], QStringLiteral("not 172.16.*"));
    QCOMPARE(f.Windows().size(), 0);
    // The blank answer has not overwritten the stored one, so a slip does not cost the user the
    // pattern.
    QCOMPARE(f.main->settings().siteiIp, QStringLiteral("not 172.16.*"));

    // No answer is queued, which the scripted prompt takes as Cancel; the outcome is the same as
    // for a blank.
    f.Command(3); // cancelled
    QCOMPARE(f.scripted.inputValues.size(), 3);
    QCOMPARE(f.scripted.inputValues[2], QStringLiteral("not 172.16.*"));
    QCOMPARE(f.Windows().size(), 0);
}

void tst_ViewCommands::switchReopensAddressWindowsOnly()
{
    ViewFixture f;
    // The error view opens first, so that its place in the window list can show it was left alone.
    f.Command(4);
    f.Command(0);
    f.scripted.inputAnswers.enqueue(QStringLiteral("192.168.*"));
    f.Command(3);
    QMdiSubWindow *errors = f.Window(ViewKind::AccessErrors);
    QMdiSubWindow *all = f.Window(ViewKind::AllAddresses);
    const QString errorCaption = errors->windowTitle();

    // Queued before the click, because reopening the specified view asks for its address again,
    // inside the click.
    f.scripted.inputAnswers.enqueue(QStringLiteral("192.168.*"));
    f.main->toolBar()->Check1->click();

    QVERIFY(f.main->menus().mnuViewDataOK->isChecked());
    QCOMPARE(f.Windows().size(), 3);
    // Reopened windows go to the end of the list. The error window, still in front, was therefore
    // not closed.
    QCOMPARE(f.Windows().first(), errors);
    QCOMPARE(errors->windowTitle(), errorCaption);
    QVERIFY(f.Window(ViewKind::AllAddresses) != all);
    // Reopened in the order all, specified.
    QVERIFY(f.Windows()[1]->windowTitle().startsWith(QStringLiteral("全ｱﾄﾞﾚｽ表示") + kNormalSuffix));
    QVERIFY(f.Windows()[2]->windowTitle().startsWith(QStringLiteral("指定ｱﾄﾞﾚｽ表示") + kNormalSuffix));
    QCOMPARE(f.Count(ViewKind::AllAddresses), qint64(5));
    QCOMPARE(f.Count(ViewKind::SpecifiedAddress), qint64(1));
    QCOMPARE(f.scripted.inputValues.size(), 2);
    QCOMPARE(f.scripted.inputValues[1], QStringLiteral("192.168.*"));

    // The menu entry turns the switch back.
    f.scripted.inputAnswers.enqueue(QStringLiteral("192.168.*"));
    f.main->menus().mnuViewDataOK->trigger();
    QVERIFY(!f.main->toolBar()->Check1->isChecked());
    QVERIFY(!f.main->menus().mnuViewDataOK->isChecked());
    // Turning the switch back has to run the query again: the count goes from 5 back to 8.
    QCOMPARE(f.Count(ViewKind::AllAddresses), qint64(8));
    QVERIFY(!f.Window(ViewKind::AllAddresses)->windowTitle().contains(kNormalSuffix));
    QCOMPARE(f.Windows().first(), errors);
}

void tst_ViewCommands::switchWithNoWindowOpensNothing()
{
    ViewFixture f;
    // QAction ignores trigger() while it is disabled, so the commands are enabled by hand here,
    // without opening a view.
    f.main->ToolOn(true);
    f.main->menus().mnuViewDataOK->trigger();
    QVERIFY(f.main->toolBar()->Check1->isChecked());
    QVERIFY(f.main->menus().mnuViewDataOK->isChecked());
    QCOMPARE(f.Windows().size(), 0);
    QVERIFY(f.scripted.inputValues.isEmpty());
}

void tst_ViewCommands::listWindowStateFromSettings_data()
{
    QTest::addColumn<int>("cWinSize");
    QTest::addColumn<int>("state");
    QTest::newRow("normal") << 0 << int(Qt::WindowNoState);
    QTest::newRow("minimised") << 1 << int(Qt::WindowMinimized);
    QTest::newRow("maximised") << 2 << int(Qt::WindowMaximized);
}

void tst_ViewCommands::listWindowStateFromSettings()
{
    QFETCH(int, cWinSize);
    QFETCH(int, state);
    ViewFixture f(cWinSize);
    f.Command(4);
    // The active flag comes along when the window has the focus, and it is not part of the state
    // under test, so it is masked off.
    QCOMPARE(int(f.Window(ViewKind::AccessErrors)->windowState() & ~Qt::WindowActive), state);
}

void tst_ViewCommands::maximisedStateSurvivesMainWindowResize()
{
    ViewFixture f(2);
    f.Command(0);
    f.main->resize(f.main->size() + QSize(40, 30));
    // The MDI area resizes its children through events, so some event handling has to pass for a
    // wrong change of state to show.
    QTest::qWait(50);
    QVERIFY(f.Window(ViewKind::AllAddresses)->isMaximized());
    // While the MDI area resizes a maximised child, the child briefly reports
    // no maximised state; that is no user's restore.
    QCOMPARE(f.main->viewState().ListWindowState, ListWindowShow::Maximised);
}

void tst_ViewCommands::databaseErrorDiscardsWindow()
{
    ViewFixture f;
    f.state.DbName = f.env.dir() + QStringLiteral("broken.mdb");
    QFile broken(f.state.DbName);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The file exists and has a size, but its contents are no database, so the failure comes from
    // reading it and not from a missing file.
    broken.write(QByteArray(4096, 'x'));
    broken.close();

    f.Command(0); // the scripted report answers Abort

    QCOMPARE(f.Windows().size(), 0);
    QCOMPARE(f.scripted.messages.size(), 1);
    QCOMPARE(f.scripted.messages[0].buttons, MsgButtons::AbortRetryIgnore);
    // With the window discarded nothing was measured, so a failed view leaves no period behind for
    // the tallies.
    QVERIFY(!f.main->viewState().ViewPeriod);
}

void tst_ViewCommands::retryAfterDatabaseErrorOpens()
{
    ViewFixture f;
    const QString good = f.state.DbName;
    f.state.DbName = f.env.dir() + QStringLiteral("missing/none.mdb");
    // The name is put right before Retry is returned, so the new attempt must read DbName again;
    // one that kept the first path would fail and ask once more.
    f.prompt.onMessage = [&](const QString &) -> std::optional<int> {
        f.state.DbName = good;
        return Retry;
    };

    f.Command(4);

    QCOMPARE(f.scripted.messages.size(), 1);
    QCOMPARE(f.Windows().size(), 1);
    QCOMPARE(f.Count(ViewKind::AccessErrors), qint64(3));
}

void tst_ViewCommands::shutdownStoresAnswerAndWindowState()
{
    ViewFixture f(0);
    f.scripted.inputAnswers.enqueue(QStringLiteral("NOT 10.*"));
    f.Command(3);
    // Changed after the view opened, and away from the fixture's 0, so the 1 stored at close can
    // only come from the state held then. 1 is minimised, as in listWindowStateFromSettings_data.
    f.main->viewState().ListWindowState = ListWindowShow::Minimised;

    f.main->close();

    QCOMPARE(f.store.Read(QStringLiteral("IPaddress"), QStringLiteral("SiteiIP")), QStringLiteral("NOT 10.*"));
    QCOMPARE(f.store.Read(QStringLiteral("Settings"), QStringLiteral("CWinSize")), QStringLiteral("1"));
}

// With a server connected the all-address view counts and measures the
// server's rows, not the file's.
void tst_ViewCommands::allAddressViewOnAServer()
{
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QString error;
    const auto server = ClickHouseServer::Start(error);
    QVERIFY2(server, qPrintable(error));
    ViewFixture f;
    // 3000 rows cannot be mistaken for the 8 of the fixture's own file, so the count tells which
    // store was read.
    test::WriteTwinListStores(f.env.dir() + QStringLiteral("twins.mdb"), server->endpoint(), 3000);
    const auto list = OpenServerList(server->endpoint());
    // The context takes a plain pointer; list keeps the ownership and has to outlive its use
    // there.
    f.main->viewCommands().context().server = list.get();

    f.main->RunAllAddressView();

    QCOMPARE(f.Count(ViewKind::AllAddresses), qint64(3000));
    const ViewState &view = f.main->viewState();
    QVERIFY(view.ViewPeriod);
    QCOMPARE(view.ViewPeriod->first, QDateTime(QDate(2021, 3, 1), QTime(10, 0)));
    // Just over 24 hours, yet the records touch both 1 and 2 March, so the span and the day count
    // are 2.
    QCOMPARE(view.ViewPeriod->last, QDateTime(QDate(2021, 3, 2), QTime(10, 0, 19)));
    QCOMPARE(view.LogDayCount, 2);
    QCOMPARE(view.LogSpanDays, 2);
    QVERIFY(f.scripted.messages.isEmpty());
    // list is declared after f and so destroyed before it. Taking the pointer out first keeps the
    // main window from being torn down with a pointer to a deleted object.
    f.main->viewCommands().context().server = nullptr;
}

QTEST_MAIN(tst_ViewCommands)
#include "tst_ViewCommands.moc"
