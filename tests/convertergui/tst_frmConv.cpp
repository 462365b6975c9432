// The settings window offscreen: start-up from the stored settings, 確定,
// the refusals, the environment warnings, the tray-less fallback, the end,
// and the timer driving a daily conversion.
#include "ConverterFixture.h"
#include "common/AutoStart.h"
#include "converter/gui/ConverterStartUp.h"
#include "converter/gui/LocationEdit.h"
#include "converter/gui/TimeEntryEdit.h"
#include "converter/gui/TrayResidence.h"
#include "converter/gui/frmAbout.h"
#include "converter/gui/frmDir.h"
#include "converter/gui/DirListBox.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

using namespace quilvo;
using namespace quilvo::converter;
using namespace quilvo::test;

namespace {

// Opens the settings window on the environment, clock, prompt and store that ConverterFixture
// supplies, works it through its public widgets, and compares widgets, stored values, caught
// messages and recorded convlog runs. Whatever start-up depends on is put into the fixture before
// Open(), because the window decides there whether to run or to ask. Usable confirmed settings
// start the timer, and hide the window if there is a tray; otherwise the window waits for
// Command1. Code that answers a modal dialog must be queued before the click that opens it.
QColor TextColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// click() emits clicked() as a user's click would, whereas setChecked() emits only toggled(). It
// does nothing on a disabled button.
void Click(QRadioButton *option)
{
    option->click();
}

// Runs answer on the next modal dialog of type T once it is shown.
template <typename T>
void WhenShown(const std::function<void(T &)> &answer)
{
    // Call this before the action that opens the dialog: that action blocks in the dialog's own
    // event loop, and the zero timer fires inside it. The function is captured by copy because the
    // caller's temporary may be gone by then. If the active modal widget is not a T, the cast
    // gives null, the check fails and answer is not run.
    QTimer::singleShot(0, qApp, [answer] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(*dialog);
    });
}

} // namespace

// Qt Test runs a slot once for each row of the _data slot with the same name. Every test builds
// its own fixture, so no window or prompt is carried from one row to the next.
class TestFrmConv : public QObject {
    Q_OBJECT
private slots:
    void firstStart();
    void storedSettingsShown_data();
    void storedSettingsShown();
    void storedTypeOutsideListKeepsWindow();
    void environmentWarnings_data();
    void environmentWarnings();
    void confirmStores_data();
    void confirmStores();
    void refusals_data();
    void refusals();
    void w3cTypeMovesTime();
    void ends_data();
    void ends();
    void settingsFromTrayStopTimer();
    void timerConvertsYesterday();
    void browseFillsEntry();
    void aboutOpens_data();
    void aboutOpens();
    void secondInstanceRefused();
    void screenshot();
};

void TestFrmConv::firstStart()
{
    ConverterFixture f;
    auto w = f.Open();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Quilvo Convert"));
    QVERIFY(f.prompt.messages.isEmpty());
    // An unreadable convlog version under IIS 5: the IIS4 list.
    QCOMPARE(w->cmbVer->currentText(), QStringLiteral("IIS4以降"));
    // Both lists are filled, but only the one for the detected version is shown: Combo1[0] holds
    // the six IIS3 types, Combo1[1] the seven of IIS4 and later. With no type stored the index is
    // -1, which keeps cmdGo and Command1 disabled.
    QVERIFY(w->Combo1[1]->isVisibleTo(w.get()));
    QVERIFY(!w->Combo1[0]->isVisibleTo(w.get()));
    QCOMPARE(w->Combo1[1]->currentIndex(), -1);
    QCOMPARE(w->Combo1[1]->count(), 7);
    QCOMPARE(w->Combo1[0]->count(), 6);
    QVERIFY(!w->cmdGo->isEnabled());
    QVERIFY(!w->Command1->isEnabled());
    QVERIFY(w->lbConv->text().isEmpty());
    // The options come in pairs: 0/1 log location, 2/3 output location, 4/5 time, 8/9 location of
    // convlog.exe. The even one takes the value found or derived by the program, the odd one the
    // value in its entry.
    for (int option : {0, 2, 4, 8})
        QVERIFY2(w->Option1[option]->isChecked(), qPrintable(QString::number(option)));
    QCOMPARE(w->lbLog[0]->text(), f.logDir);
    QCOMPARE(w->lbLog[1]->text(), QStringLiteral("(ﾛｸﾞﾌｧｲﾙ場所)\\ConvLog内"));
    QCOMPARE(w->lbLog[3]->text(), f.installDir);
    // The entries belong to the odd options, none of which is selected on a first start.
    for (auto *entry : w->txtLog)
        QVERIFY(!entry->isEnabled());
    QCOMPARE(w->txtGo->text(), QStringLiteral("3:00"));
    QVERIFY(!w->txtGo->isEnabled());
    QVERIFY(w->lbLog[2]->text().isEmpty());
    QCOMPARE(w->lbMsg->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報 ： IIS Ver.5 / convlog.exe Ver.0"));
    QCOMPARE(TextColour(w->lbMsg), QColor(Qt::blue));
    QVERIFY(!w->timer().isActive());
}

void TestFrmConv::storedSettingsShown_data()
{
    QTest::addColumn<bool>("tray");
    QTest::newRow("with a tray: resident") << true;
    QTest::newRow("without a tray: the window stays") << false;
}

void TestFrmConv::storedSettingsShown()
{
    QFETCH(bool, tray);
    ConverterFixture f;
    f.trayAvailable = tray;
    const QString logs = f.root + QStringLiteral("/my logs");
    const QString out = f.root + QStringLiteral("/out");
    f.StoreConfirmed(5, 1);
    f.Store(QStringLiteral("logloctp"), QStringLiteral("1"));
    f.Store(QStringLiteral("loglocate"), logs);
    f.Store(QStringLiteral("convloctp"), QStringLiteral("1"));
    f.Store(QStringLiteral("convlocate"), out);
    f.Store(QStringLiteral("convtime"), QStringLiteral("9:30:00"));
    f.Store(QStringLiteral("exeloctp"), QStringLiteral("1"));
    f.Store(QStringLiteral("starttp"), QStringLiteral("1"));
    auto w = f.Open();
    // Without a tray a hidden window could not be reached again, so it stays visible. The timer
    // runs in both cases.
    QCOMPARE(w->isVisible(), !tray);
    QCOMPARE(w->tray().hasIcon(), tray);
    QVERIFY(w->timer().isActive());
    for (int option : {1, 3, 5, 9})
        QVERIFY2(w->Option1[option]->isChecked(), qPrintable(QString::number(option)));
    QCOMPARE(w->txtLog[0]->text(), logs);
    QCOMPARE(w->txtLog[1]->text(), out);
    QCOMPARE(w->txtLog[2]->text(), f.installDir);
    // The labels show the derived locations, so they are blank while the typed ones apply. Note
    // the uneven pairing: lbLog[3] goes with txtLog[2], since lbLog[2] shows the next run.
    QVERIFY(w->lbLog[0]->text().isEmpty());
    QVERIFY(w->lbLog[3]->text().isEmpty());
    // Stored with seconds, shown without: 9:30:00 becomes 9:30.
    QCOMPARE(w->txtGo->text(), QStringLiteral("9:30"));
    QCOMPARE(w->Combo1[1]->currentIndex(), 5);
    QCOMPARE(w->lbConv->text(), QStringLiteral("EXyymmdd.log --> EXyymmdd.log.ncsa"));
    QVERIFY(w->Check1->isChecked());
    QVERIFY(w->Command1->isEnabled());
    // 10:00 is past today's 9:30: tomorrow.
    QCOMPARE(w->lbLog[2]->text(), QStringLiteral("次回処理日：03/04/16"));
}

void TestFrmConv::storedTypeOutsideListKeepsWindow()
{
    ConverterFixture f;
    f.environment.iisVersion = 3; // the IIS3 list of six types
    // Type 6 is the last index of the seven-entry list, but the IIS3 list ends at 5. The selection
    // therefore falls back to -1, and settings that were confirmed once no longer start the timer.
    f.StoreConfirmed(6, 1);
    auto w = f.Open();
    QCOMPARE(w->verType(), VerType::Iis3);
    QCOMPARE(w->Combo1[0]->currentIndex(), -1);
    QVERIFY(!w->cmdGo->isEnabled());
    QVERIFY(!w->Command1->isEnabled());
    QVERIFY(w->isVisible());
    QVERIFY(!w->timer().isActive());
}

void TestFrmConv::environmentWarnings_data()
{
    QTest::addColumn<QString>("installDir");
    QTest::addColumn<QString>("logDir");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("no IIS") << "" << "logs" << "このPCにはIIS(PWS)がｲﾝｽﾄｰﾙされていません。";
    QTest::newRow("no log setting") << "inetsrv" << "" << "このPCにはIIS(PWS)のﾛｸﾞ設定がありません。";
    // IIS 5 without convlog.exe in its directory looks in the system directory.
    QTest::newRow("no convlog") << "empty" << "logs" << "このPCには convlog.exe が見つかりません";
}

void TestFrmConv::environmentWarnings()
{
    QFETCH(QString, installDir);
    QFETCH(QString, logDir);
    QFETCH(QString, firstLine);
    ConverterFixture f;
    // An empty value must stay empty. Joined to the root it would give "root/", which names an
    // existing directory and would hide the missing setting.
    f.environment.iisInstallDir = installDir.isEmpty() ? QString() : f.root + QLatin1Char('/') + installDir;
    f.environment.iisLogDir = logDir.isEmpty() ? QString() : f.root + QLatin1Char('/') + logDir;
    // The directory has to exist, so that in the last row convlog.exe is the only thing missing.
    QDir().mkpath(f.root + QStringLiteral("/empty"));
    f.trayAvailable = true;
    f.StoreConfirmed(2, 1); // confirmed before, yet the window stays
    auto w = f.Open();
    QCOMPARE(f.prompt.messages.size(), 1);
    const AskedMessage &box = f.prompt.messages.first();
    QCOMPARE(box.title, QStringLiteral("環境警告"));
    // Including the line break in the prefix proves that the first line ends there; the rest of
    // the text is left open.
    QVERIFY2(box.text.startsWith(firstLine + QStringLiteral("\r\n")), qPrintable(box.text));
    QCOMPARE(box.icon, MsgIcon::Information);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    QCOMPARE(w->lbMsg->text(), box.text);
    QCOMPARE(TextColour(w->lbMsg), QColor(Qt::red));
    // With a warning pending no version is selected, although the type was stored.
    QCOMPARE(w->cmbVer->currentIndex(), -1);
    QVERIFY(w->isVisible());
    QVERIFY(!w->timer().isActive());
}

void TestFrmConv::confirmStores_data()
{
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<bool>("tray");
    QTest::newRow("autostart ticked, to the tray") << true << true;
    QTest::newRow("autostart not ticked, no tray") << false << false;
}

void TestFrmConv::confirmStores()
{
    QFETCH(bool, autoStart);
    QFETCH(bool, tray);
    ConverterFixture f;
    f.trayAvailable = tray;
    // An entry written before is removed when the box is not ticked.
    QVERIFY(platform::WriteAutoStart(QStringLiteral("Zarvic"), QStringLiteral("/old/zarvic")));
    auto w = f.Open();
    // Choosing a type is what enables Command1, which is disabled on a first start.
    w->Combo1[1]->setCurrentIndex(2);
    QVERIFY(w->Command1->isEnabled());
    const QString logs = f.root + QStringLiteral("/new logs");
    Click(w->Option1[1]);
    QCOMPARE(w->txtLog[0]->text(), f.logDir); // an empty entry starts from the IIS directory
    w->txtLog[0]->setText(logs);
    Click(w->Option1[5]);
    w->txtGo->setText(QStringLiteral("4:15"));
    w->Check1->setChecked(autoStart);
    QTest::mouseClick(w->Command1, Qt::LeftButton);

    QVERIFY(f.prompt.messages.isEmpty());
    QCOMPARE(f.Stored(QStringLiteral("convtyp")), QStringLiteral("2"));
    QCOMPARE(f.Stored(QStringLiteral("logloctp")), QStringLiteral("1"));
    QCOMPARE(f.Stored(QStringLiteral("loglocate")), logs);
    QCOMPARE(f.Stored(QStringLiteral("convloctp")), QStringLiteral("0"));
    // Option 2 is still selected, so the output location is derived from the log location as
    // typed, not from the IIS directory: "new logs" gives "new logs/convlog".
    QCOMPARE(f.Stored(QStringLiteral("convlocate")), logs + QStringLiteral("/convlog"));
    QCOMPARE(f.Stored(QStringLiteral("convtimtp")), QStringLiteral("1"));
    // The entry holds 4:15, the store gets it with seconds added.
    QCOMPARE(f.Stored(QStringLiteral("convtime")), QStringLiteral("4:15:00"));
    QCOMPARE(f.Stored(QStringLiteral("exeloctp")), QStringLiteral("0"));
    QCOMPARE(f.Stored(QStringLiteral("exelocate")), f.installDir);
    QCOMPARE(f.Stored(QStringLiteral("starttp")), autoStart ? QStringLiteral("1") : QStringLiteral("0"));
    // The missing log directory and the output directory below it were made.
    QVERIFY(QFileInfo(logs + QStringLiteral("/convlog")).isDir());
    QCOMPARE(platform::HasAutoStart(QStringLiteral("Zarvic")), autoStart);
    QCOMPARE(w->isVisible(), !tray);
    QVERIFY(w->timer().isActive());
    // The fixture's clock stands at 10:00 on 15 April, past 4:15, so the first run falls on the
    // 16th.
    QCOMPARE(w->lbLog[2]->text(), QStringLiteral("次回処理日：03/04/16"));
    QCOMPARE(TextColour(w->lbMsg), QColor(Qt::blue));
}

// The first three rows leave the chosen location empty. The last names a directory that exists but
// holds no convlog.exe, so it gets past the empty check and fails the search.
void TestFrmConv::refusals_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("entry"); // typed into the option's entry
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("log location empty") << 1 << "" << "未設定" << "ﾛｸﾞﾌｧｲﾙの場所が未設定です。" << 1;
    QTest::newRow("output location empty") << 3 << "" << "未設定" << "ｺﾝﾊﾞｰﾄ出力先が未設定です。" << 3;
    QTest::newRow("convlog location empty") << 9 << "" << "未設定" << "convlog.exe の場所が未設定です。" << 9;
    QTest::newRow("no convlog in the location") << 9 << "logs" << "convlog.exe 未検出" << "convlog.exe が見つかりません。"
                                                << 9;
}

void TestFrmConv::refusals()
{
    QFETCH(int, option);
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, selectedAfter);
    ConverterFixture f;
    f.trayAvailable = true;
    auto w = f.Open();
    w->Combo1[1]->setCurrentIndex(3);
    Click(w->Option1[option]);
    // Maps the option to its entry: 1 to 0, 3 to 1 and 9 to 2.
    const int box = option == 1 ? 0 : option == 3 ? 1 : 2;
    // Must follow the click, because selecting an option fills an empty entry with a default (see
    // confirmStores). The rows for an empty location clear it again here.
    w->txtLog[box]->setText(entry.isEmpty() ? QString() : f.root + QLatin1Char('/') + entry);
    QTest::mouseClick(w->Command1, Qt::LeftButton);

    // Exactly one message: the check stops at the first refusal.
    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().title, title);
    QCOMPARE(f.prompt.messages.first().text, text);
    QCOMPARE(f.prompt.messages.first().icon, MsgIcon::Stop);
    QVERIFY(w->Option1[selectedAfter]->isChecked());
    // Nothing stored, the window stays, no timer; the checked type is kept in memory.
    QVERIFY(f.Stored(QStringLiteral("convtyp")).isEmpty());
    QVERIFY(w->isVisible());
    QVERIFY(!w->timer().isActive());
    QCOMPARE(w->settings().convTyp, 3);
}

void TestFrmConv::w3cTypeMovesTime()
{
    ConverterFixture f;
    auto w = f.Open();
    // Type 4 is the W3C extended format, whose times are in UTC. At +0900 a UTC day ends at 9:00
    // local time, so the default moves from 3:00 to 9:30, after yesterday's entries are complete.
    w->Combo1[1]->setCurrentIndex(4);
    QCOMPARE(w->txtGo->text(), QStringLiteral("9:30"));
    QCOMPARE(w->txtGo->toolTip(), QStringLiteral("W3C拡張形式の場合は午前9時以降にして下さい．"));
    // Leaving the W3C type has to bring back both the earlier time and the empty tip, or another
    // type would keep the late run.
    w->Combo1[1]->setCurrentIndex(1);
    QCOMPARE(w->txtGo->text(), QStringLiteral("3:00"));
    QVERIFY(w->txtGo->toolTip().isEmpty());
}

void TestFrmConv::ends_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("終了") << "button";
    QTest::newRow("tray menu") << "menu";
    QTest::newRow("close box") << "close";
}

void TestFrmConv::ends()
{
    QFETCH(QString, how);
    ConverterFixture f;
    f.trayAvailable = true;
    auto w = f.Open();
    // The icon is there even while the window is open, so its absence below shows that ending
    // removed it.
    QVERIFY(w->tray().hasIcon());
    if (how == QLatin1String("button"))
        QTest::mouseClick(w->Command2, Qt::LeftButton);
    else if (how == QLatin1String("menu"))
        w->mnuEnd->trigger();
    else
        w->close();
    // Each way must report the end exactly once; closing the window as part of ending must not
    // count a second time.
    QCOMPARE(f.ends, 1);
    QVERIFY(!w->tray().hasIcon());
    QVERIFY(!w->isVisible());
}

void TestFrmConv::settingsFromTrayStopTimer()
{
    ConverterFixture f;
    f.trayAvailable = true;
    f.StoreConfirmed(2, 1);
    auto w = f.Open();
    QVERIFY(!w->isVisible());
    QVERIFY(w->timer().isActive());
    // Opening the settings stops the timer, so no conversion starts while they are being edited.
    w->mnuEnv->trigger();
    QVERIFY(w->isVisible());
    QVERIFY(!w->timer().isActive());
    // Reopened where it opens at start: centred, not where the system puts a new window.
    const QPoint offset = w->geometry().center() - w->screen()->availableGeometry().center();
    // manhattanLength() adds both distances, so 2 and 2 pixels still pass while 3 and 2 fail. The
    // slack absorbs rounding when the centres are computed.
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    // Only 確定 starts it again.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(w->timer().isActive());
}

void TestFrmConv::timerConvertsYesterday()
{
    ConverterFixture f;
    f.StoreConfirmed(2, 1);
    // Set before Open() so that the window starts in the very minute the run is due.
    f.now = QDateTime(QDate(2003, 4, 15), QTime(3, 0));
    auto w = f.Open();
    QVERIFY(w->timer().isActive());
    // Called directly, so the test does not wait for real time to pass.
    w->timer().tick();
    const QList<QStringList> runs = RecordedRuns(f.record);
    // The run on 15 April handles the finished day before it, hence IN030414.log, and writes to
    // the convlog directory below the log location.
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first(), (QStringList{"-ii", "-d", "-l1", "-t", "ncsa", "-o", f.logDir + "/convlog",
                                        f.logDir + "/IN030414.log"}));
    // After a run the next tick is a full minute away, which carries the clock out of 3:00 and
    // keeps the same minute from starting a second run. The tick at 3:01 then returns to the
    // one-second interval.
    QCOMPARE(w->timer().interval(), 60000);
    f.now = f.now.addSecs(60);
    w->timer().tick();
    QCOMPARE(w->timer().interval(), 1000);
    QCOMPARE(w->lbLog[2]->text(), QStringLiteral("次回処理日：03/04/16"));
    // Still one run: the second tick only rescheduled.
    QCOMPARE(RecordedRuns(f.record).size(), 1);
}

void TestFrmConv::browseFillsEntry()
{
    ConverterFixture f;
    auto w = f.Open();
    Click(w->Option1[3]);
    const QString chosen = f.root + QStringLiteral("/app");
    // Queued first, because the click on cmd[1] returns only after the directory dialog has
    // closed. Inside the dialog, cmd[0] accepts and cmd[1] cancels; the window's own cmd[1] is the
    // browse button of txtLog[1].
    WhenShown<frmDir>([chosen](frmDir &dialog) {
        dialog.Dir1->setPath(chosen);
        dialog.cmd[0]->click();
    });
    w->cmd[1]->click();
    QCOMPARE(w->txtLog[1]->text(), chosen);
    // The second round cancels, and the entry must keep what the first round chose.
    WhenShown<frmDir>([](frmDir &dialog) { dialog.cmd[1]->click(); });
    w->cmd[1]->click();
    QCOMPARE(w->txtLog[1]->text(), chosen);
}

void TestFrmConv::aboutOpens_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("About button") << false;
    QTest::newRow("tray menu") << true;
}

void TestFrmConv::aboutOpens()
{
    QFETCH(bool, fromMenu);
    ConverterFixture f;
    auto w = f.Open();
    QString shownOs;
    // The text is copied while the dialog is open, since it need not exist after the click
    // returns. Capturing shownOs by reference works because the dialog closes before this function
    // goes on.
    WhenShown<frmAbout>([&shownOs](frmAbout &dialog) {
        shownOs = dialog.lbVer->text();
        dialog.cmdOK->click();
    });
    if (fromMenu)
        w->mnuAbout->trigger();
    else
        w->Command3->click();
    QCOMPARE(shownOs, QStringLiteral("OS : NT 5.2"));
}

void TestFrmConv::secondInstanceRefused()
{
    ConverterFixture f;
    ConverterStartUp first(f.root);
    QVERIFY(first.Run(f.environment, QStringLiteral("+0900"), f.Services()));
    QVERIFY(f.prompt.messages.isEmpty());
    // Both start-ups get the same directory, and first stays in scope, so the instance it
    // represents is still running when second tries.
    ConverterStartUp second(f.root);
    QVERIFY(!second.Run(f.environment, QStringLiteral("+0900"), f.Services()));
    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().title, QStringLiteral("２重起動不可"));
    QCOMPARE(f.prompt.messages.first().text, QStringLiteral("既に【 Quilvo Convert 】は起動しています."));
    QCOMPARE(f.prompt.messages.first().icon, MsgIcon::Exclamation);
}

void TestFrmConv::screenshot()
{
    const QString dir = qEnvironmentVariable("QUILVO_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("QUILVO_SHOT_DIR not set");
    ConverterFixture f;
    // Type 4 is stored together with 9:30, the time the window itself proposes for the W3C format.
    f.StoreConfirmed(4, 1);
    f.Store(QStringLiteral("convtime"), QStringLiteral("9:30:00"));
    auto w = f.Open();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(w->grab().save(dir + QStringLiteral("/frmConv.png")));
}

QTEST_MAIN(TestFrmConv)
#include "tst_frmConv.moc"
