// The main window driven for real (offscreen): menus, toolbar, load, command
// line, switches and bars.
#include "MainWindowFixture.h"
#include "analyzer/shell/MainStatusBar.h"
#include "analyzer/shell/MainToolBar.h"
#include "common/Twips.h"
#include "common/Platform.h"
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace quilvo;
using namespace quilvo::test;

class TestFrmMain : public QObject {
    Q_OBJECT
private slots:
    void menuEntries_data();
    void menuEntries();
    void toolBarAtStart();
    void converterFollowsProgramFile_data();
    void converterFollowsProgramFile();
    void converterThatCannotStartIsReported();
    void loadState();
    void commandLine_data();
    void commandLine();
    void switchAndMenuMirrorEachOther();
    void optionEntriesOpenTheirDialogs_data();
    void optionEntriesOpenTheirDialogs();
    void printBackgroundToggle();
    void barsToggleFromViewMenu();
    void toolOn();
    void longStatusTextKeepsWindowWidth_data();
    void longStatusTextKeepsWindowWidth();
    void recordTextWholeAtFirstSize();
};

void TestFrmMain::menuEntries_data()
{
    // Qt Test finds columns by name and checks their type, so these strings and types must match
    // the QFETCH lines in menuEntries and the order in which row streams its values.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    // Captions hold Japanese text and need fromUtf8, while names and shortcuts are plain ASCII.
    // The defaults let a row state only what differs: mnuFileOpen2 gives just a caption and so
    // expects no shortcut and an enabled entry.
    auto row = [](const char *name, const char *caption, const char *shortcut = "", bool enabled = true) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << QString::fromLatin1(shortcut)
                            << enabled;
    };
    row("mnuFile", "ﾌｧｲﾙ(&F)");
    row("mnuFileOpen", "log形式ﾌｧｲﾙを開く(&O)", "Ctrl+O");
    row("mnuFileOpen2", "mdb形式ﾌｧｲﾙを開く(&M)");
    row("mnuFileConnect", "ｻｰﾊﾞｰに接続(&C)...");
    // Saving is expected to be off right after load, when no data is open.
    row("mnuFileSave", "上書き保存(&S)", "Ctrl+S", false);
    row("mnuFileSaveAs", "名前を付けて保存(&A)...", "", false);
    row("mnuFileExit", "終了(&X)");
    row("mnuView", "表示(&V)");
    // These seven view entries, down to mnuViewDataOK, start disabled; they are the same seven
    // that toolOn switches on and off.
    row("mnuViewDataWWW", "全ｱﾄﾞﾚｽ(&A)", "", false);
    row("mnuViewPrivate", "ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ(&P)", "", false);
    row("mnuViewGlobal", "ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽ(&G)", "", false);
    row("mnuViewDataWWW2", "指定ｱﾄﾞﾚｽ(&T)", "", false);
    row("mnuViewDataWWWErr", "ｱｸｾｽｴﾗｰ(&E)", "", false);
    row("mnuViewWWWday", "期間指定(&D)", "", false);
    row("mnuViewDataOK", "正常ｱｸｾｽ分のみ対象(&O)", "", false);
    row("mnuViewToolbar", "ﾂｰﾙ ﾊﾞｰ(&T)");
    row("mnuViewStatusBar", "ｽﾃｰﾀｽ ﾊﾞｰ(&B)");
    row("mnu_O", "設定(&O)");
    row("mnu_O_o0", "表示ｵﾌﾟｼｮﾝ(&D)");
    row("mnu_O_o1", "集計ｵﾌﾟｼｮﾝ(&C)");
    row("mnu_O_bak", "画面印刷で背景色を消す(&B)");
    row("mnu_O_init", "環境初期化(&N)");
    row("mnu_T", "ﾂｰﾙ(&T)");
    // mnu_T_c of this menu has no row, because its enabled state depends on a program file;
    // converterFollowsProgramFile checks it.
    row("mnu_T_p", "Ping(&P)");
    row("mnu_T_t", "Tracert(&T)");
    row("mnuWindow", "ｳｨﾝﾄﾞｳ(&W)");
    row("mnuWindowCascade", "重ねて表示(&C)");
    row("mnuWindowTileHorizontal", "上下に並べて表示(&H)");
    row("mnuWindowTileVertical", "左右に並べて表示(&V)");
    row("mnuWindowArrangeIcons", "ｱｲｺﾝの整列(&A)");
    row("mnuHelp", "ﾍﾙﾌﾟ(&H)");
    row("mnuHelpSearch", "操作ｶﾞｲﾄﾞ(&G)...");
    row("mnuHelpAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)...");
}

void TestFrmMain::menuEntries()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    Fixture f;
    auto window = f.Open();
    const QAction *entry = Entry(*window, name);
    // Stops the row when the entry is not found, naming it, before the null pointer would be used
    // below.
    QVERIFY2(entry, qPrintable(name));
    QCOMPARE(entry->text(), caption);
    // toString gives the portable form by default, so "Ctrl+O" compares equal in any locale, and
    // an entry without a shortcut gives the empty string of the default.
    QCOMPARE(entry->shortcut().toString(), shortcut);
    QCOMPARE(entry->isEnabled(), enabled);
}

void TestFrmMain::toolBarAtStart()
{
    Fixture f;
    auto window = f.Open();
    const MainToolBar *bar = window->toolBar();
    QCOMPARE(window->windowTitle(), QStringLiteral("Quilvo(NCSA)"));
    const QList<QAction *> actions = bar->actions();
    QStringList keys;
    // Flattens the bar into one list of names, with a bar sign for each separator. The comparison
    // takes the first seven only, so whatever follows the second separator is checked through the
    // widgets below instead.
    for (const QAction *action : actions)
        keys.append(action->isSeparator() ? QStringLiteral("|") : action->objectName());
    // The buttons and separators in order; the view buttons and the switch sit in widget actions.
    QCOMPARE(keys.mid(0, 7), QStringList({"open", "open2", "server", "save", "|", "convert", "|"}));
    QCOMPARE(bar->open->toolTip(), QStringLiteral("log形式ﾌｧｲﾙを開く"));
    QCOMPARE(bar->open2->toolTip(), QStringLiteral("mdb形式ﾌｧｲﾙを開く"));
    QCOMPARE(bar->server->toolTip(), QStringLiteral("ｻｰﾊﾞｰに接続..."));
    QCOMPARE(bar->save->toolTip(), QStringLiteral("上書き保存"));
    QCOMPARE(bar->convert->toolTip(), QStringLiteral("ﾛｸﾞ変換"));
    QVERIFY(bar->open->isEnabled());
    QVERIFY(bar->open2->isEnabled());
    // Nothing has been opened yet, so there is nothing to save.
    QVERIFY(!bar->save->isEnabled());

    // Both lists run in the order of ToolCmd: index 1 is ﾌﾟﾗｲﾍﾞｰﾄ in the captions, in the tips and
    // on the button. Reordering the buttons means reordering both lists.
    const QStringList captions{"全ｱﾄﾞﾚｽ", "ﾌﾟﾗｲﾍﾞｰﾄ", "ｸﾞﾛｰﾊﾞﾙ", "指定ｱﾄﾞﾚｽ", "ｱｸｾｽｴﾗｰ", "期間指定"};
    const QStringList tips{"全ｱﾄﾞﾚｽのﾛｸﾞを表示",   "ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽのみﾛｸﾞ表示", "ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽのみﾛｸﾞ表示",
                           "指定ｱﾄﾞﾚｽのみﾛｸﾞ表示", "ｱｸｾｽｴﾗｰのあるﾛｸﾞ表示",     "表示期間を指定"};
    // A twip is 1/1440 inch, so the expected width follows the screen's resolution: at 96 dpi 1032
    // twips are 68.8 pixels before rounding.
    const int viewWidth = TwipsToPixels(1032, bar->logicalDpiX());
    for (int i = 0; i < 6; ++i) {
        const QPushButton *button = bar->ToolCmd[i];
        QCOMPARE(button->text(), captions.at(i));
        QCOMPARE(button->toolTip(), tips.at(i));
        QCOMPARE(button->width(), viewWidth);
        QVERIFY(!button->isEnabled());
    }
    QCOMPARE(bar->Check1->text(), QStringLiteral("正常ｱｸｾｽ分のみ対象"));
    // The same conversion for the switch: 2175 twips are 145 pixels at 96 dpi.
    QCOMPARE(bar->Check1->width(), TwipsToPixels(2175, bar->logicalDpiX()));
    QVERIFY(!bar->Check1->isEnabled());
}

void TestFrmMain::converterFollowsProgramFile_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("converter beside the analyzer") << true;
    QTest::newRow("converter missing") << false;
}

void TestFrmMain::converterFollowsProgramFile()
{
    QFETCH(bool, present);
    Fixture f;
    // The file has to be in place before Open, because the enabled states are compared as soon as
    // the window is there.
    if (present)
        Touch(f.state.AppDir + platform::ProgramFileName(QStringLiteral("zarvic")));
    auto window = f.Open();
    QCOMPARE(window->toolBar()->convert->isEnabled(), present);
    // The menu entry must agree with the toolbar button in both rows, and its caption must stay
    // the same whether or not the converter was found.
    QCOMPARE(Entry(*window, QStringLiteral("mnu_T_c"))->isEnabled(), present);
    QCOMPARE(Entry(*window, QStringLiteral("mnu_T_c"))->text(), QStringLiteral("Quelvo Convert(&C)"));
}

void TestFrmMain::converterThatCannotStartIsReported()
{
    Fixture f;
    // A program file without execute permission exists but cannot be started.
    const QString program = f.state.AppDir + platform::ProgramFileName(QStringLiteral("zarvic"));
    Touch(program);
    // With no execute bit the file still exists, so the button is enabled and trigger reaches the
    // attempt to start it. A disabled action would ignore the trigger and no message would come.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner);
    auto window = f.Open();
    window->toolBar()->convert->trigger();
    // Exactly one report is expected. The count also guards the first() calls below, which must
    // not run on an empty list.
    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().title, QStringLiteral("ﾛｸﾞ変換"));
    QVERIFY(f.prompt.messages.first().text.contains(program));
    QCOMPARE(f.prompt.messages.first().icon, MsgIcon::Stop);
    QCOMPARE(f.prompt.messages.first().buttons, MsgButtons::Ok);
}

void TestFrmMain::loadState()
{
    Fixture f;
    f.store.Write(QStringLiteral("NotExt"), QStringLiteral("Flg"), QStringLiteral("2"));
    f.store.Write(QStringLiteral("NotExt"), QStringLiteral("Typ"), QStringLiteral("gif,jpg"));
    f.store.Write(QStringLiteral("FieldItem"), QStringLiteral("RyakuField"), QStringLiteral("接続日時,対象URL"));
    // Set to something other than Nothing on purpose, so that the comparison after Open shows that
    // loading resets it.
    f.state.DataState = DataSource::SavedFile;
    auto window = f.Open();
    QVERIFY(window->isVisible());
    QCOMPARE(window->statusPanels()->Panel2(), QStringLiteral("保存ﾌｧｲﾙ名：*****"));
    QCOMPARE(f.state.DataState, DataSource::Nothing);
    // Checks the form only, a sign and four digits such as +0900, so that the result does not
    // depend on the time zone of the machine.
    QVERIFY(QRegularExpression(QStringLiteral("^[+-]\\d{4}$")).match(f.state.UtcOffsetText).hasMatch());
    // The stored text "gif,jpg" has no dots; each part comes out with a leading one.
    QCOMPARE(f.state.NotExtList.items(), QStringList({".gif", ".jpg"}));
    // The two stored captions turn on one flag each: 接続日時 and 対象URL account for the third and the
    // seventh, and the other six are off.
    QCOMPARE(f.state.DisplayedFields, (DisplayedFieldFlags{false, false, true, false, false, false, true, false}));
    QVERIFY(window->opened.isEmpty());
}

void TestFrmMain::commandLine_data()
{
    // A bar sign separates the arguments within a row, which leaves spaces free to be part of a
    // path.
    QTest::addColumn<QString>("commandLine"); // "%1": the application directory
    QTest::addColumn<QString>("openFlg");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<int>("fileCount");
    QTest::newRow("log file") << "%1a.log"
                              << "0" << QStringList{"log command line"} << 1;
    // Both paths count in FileList, but only one open is recorded: the database is taken although
    // the log comes first.
    QTest::newRow("database after log") << "%1a.log|%1b.mdb"
                                        << "0" << QStringList{"mdb command line"} << 2;
    // The path with spaces must arrive as one file, hence a count of 1.
    QTest::newRow("directory with a space") << "%1my logs/access 2.log"
                                            << "0" << QStringList{"log command line"} << 1;
    QTest::newRow("nothing, dialog wanted") << ""
                                            << "1" << QStringList{"log interactive"} << 0;
    // The missing path still counts in FileList, yet it does not stand in the way of the dialog.
    QTest::newRow("missing file, dialog wanted") << "%1none.log"
                                                 << "1" << QStringList{"log interactive"} << 1;
    QTest::newRow("nothing, no dialog") << ""
                                        << "0" << QStringList() << 0;
}

void TestFrmMain::commandLine()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, openFlg);
    QFETCH(QStringList, opened);
    QFETCH(int, fileCount);
    Fixture f;
    // Every row gets the same files. none.log is never created, which is what makes its row the
    // missing file case.
    Touch(f.state.AppDir + QStringLiteral("a.log"));
    Touch(f.state.AppDir + QStringLiteral("b.mdb"));
    QDir().mkpath(f.state.AppDir + QStringLiteral("my logs"));
    Touch(f.state.AppDir + QStringLiteral("my logs/access 2.log"));
    f.store.Write(kSettings, QStringLiteral("OpenFlg"), openFlg);
    // arg replaces each %1 in the text, so "%1a.log|%1b.mdb" becomes two full paths. Skipping
    // empty parts turns the empty text into no arguments at all instead of one empty argument.
    auto window = f.Open(commandLine.arg(f.state.AppDir).split(QLatin1Char('|'), Qt::SkipEmptyParts));
    QCOMPARE(window->opened, opened);
    QCOMPARE(f.state.FileList.size(), fileCount);
}

void TestFrmMain::optionEntriesOpenTheirDialogs_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("display") << "mnu_O_o0"
                             << "ﾛｸﾞ表示ｵﾌﾟｼｮﾝ";
    QTest::newRow("tally") << "mnu_O_o1"
                           << "ﾛｸﾞ集計ｵﾌﾟｼｮﾝ";
}

// Each options entry shows its dialog modally; Esc closes it storing nothing.
void TestFrmMain::optionEntriesOpenTheirDialogs()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    Fixture f;
    auto window = f.Open();
    QString shown;
    // The timer must be set before the trigger, which does not return until the modal dialog
    // closes. It fires inside the dialog's own event loop, reads the title and presses Esc. If no
    // dialog came up, shown stays empty and the comparison fails.
    QTimer::singleShot(0, window.get(), [&shown] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            shown = dialog->windowTitle();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    Entry(*window, entry)->trigger();
    QCOMPARE(shown, caption);
    QVERIFY(f.prompt.messages.isEmpty());
}

void TestFrmMain::switchAndMenuMirrorEachOther()
{
    Fixture f;
    f.store.Write(kSettings, QStringLiteral("AccessViewFlg"), QStringLiteral("1"));
    auto window = f.Open();
    QCheckBox *check1 = window->toolBar()->Check1;
    QAction *entry = Entry(*window, QStringLiteral("mnuViewDataOK"));
    // The stored 1 must reach both the switch and the entry at load, although both are still
    // disabled then.
    QVERIFY(check1->isChecked());
    QVERIFY(entry->isChecked());
    // Both start disabled, and a disabled action or check box ignores the trigger and the click
    // that follow.
    window->ToolOn(true);
    entry->trigger();
    QVERIFY(!check1->isChecked());
    QVERIFY(!entry->isChecked());
    // The other direction: the entry was triggered above, now the click on the switch must carry
    // the entry with it.
    QTest::mouseClick(check1, Qt::LeftButton);
    QVERIFY(check1->isChecked());
    QVERIFY(entry->isChecked());
    // The two changes so far cancel out and leave the seeded 1. This third one makes the expected
    // 0 differ from it, so the last comparison proves that closing stored the new state.
    entry->trigger();
    window->close();
    QCOMPARE(f.Stored(QStringLiteral("AccessViewFlg")), QStringLiteral("0"));
}

void TestFrmMain::printBackgroundToggle()
{
    Fixture f;
    auto window = f.Open();
    QAction *entry = Entry(*window, QStringLiteral("mnu_O_bak"));
    QVERIFY(entry->isChecked()); // PrnBackC defaults to 1
    entry->trigger();
    // The setting in memory changes with the click, while the store is compared only after the
    // close.
    QCOMPARE(window->settings().prnBackC, 0);
    window->close();
    QCOMPARE(f.Stored(QStringLiteral("PrnBackC")), QStringLiteral("0"));
    // A second window on the same fixture reads what the first one stored, which completes the
    // round trip.
    auto again = f.Open();
    QVERIFY(!Entry(*again, QStringLiteral("mnu_O_bak"))->isChecked());
}

void TestFrmMain::barsToggleFromViewMenu()
{
    Fixture f;
    auto window = f.Open();
    QAction *toolbarEntry = Entry(*window, QStringLiteral("mnuViewToolbar"));
    QAction *statusEntry = Entry(*window, QStringLiteral("mnuViewStatusBar"));
    QVERIFY(toolbarEntry->isChecked());
    QVERIFY(statusEntry->isChecked());
    toolbarEntry->trigger();
    QVERIFY(!window->toolBar()->isVisible());
    QVERIFY(!toolbarEntry->isChecked());
    // Hiding one bar must leave the other alone. isVisible is true only while the window itself is
    // shown, so this relies on Open having shown it.
    QVERIFY(window->statusPanels()->isVisible());
    statusEntry->trigger();
    QVERIFY(!window->statusPanels()->isVisible());
    toolbarEntry->trigger();
    QVERIFY(window->toolBar()->isVisible());
    QVERIFY(toolbarEntry->isChecked());
}

void TestFrmMain::toolOn()
{
    Fixture f;
    auto window = f.Open();
    const QStringList entries{"mnuViewDataWWW",    "mnuViewPrivate", "mnuViewGlobal", "mnuViewDataWWW2",
                              "mnuViewDataWWWErr", "mnuViewWWWday",  "mnuViewDataOK"};
    // On comes first because the controls start disabled; the second pass then proves a real
    // change from on to off.
    for (const bool enable : {true, false}) {
        window->ToolOn(enable);
        for (const QPushButton *button : window->toolBar()->ToolCmd)
            QCOMPARE(button->isEnabled(), enable);
        QCOMPARE(window->toolBar()->Check1->isEnabled(), enable);
        for (const QString &name : entries)
            QCOMPARE(Entry(*window, name)->isEnabled(), enable);
        // Saving is not governed by ToolOn and stays off in both passes, as no data is open.
        QVERIFY(!window->toolBar()->save->isEnabled());
        QVERIFY(!Entry(*window, QStringLiteral("mnuFileSave"))->isEnabled());
    }
}

void TestFrmMain::longStatusTextKeepsWindowWidth_data()
{
    // The value serves twice: it selects the setter to call and is the object name by which
    // findChild finds the panel.
    QTest::addColumn<QString>("panel");
    QTest::newRow("record text") << "panel1";
    QTest::newRow("save file text") << "panel2";
}

void TestFrmMain::longStatusTextKeepsWindowWidth()
{
    QFETCH(QString, panel);
    Fixture f;
    auto window = f.Open();
    // The widths taken below are the reference, so the window must be on screen with its first
    // layout done.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const int width = window->width();
    // A long text would first raise the minimum width that the layout asks for, and that would
    // then push the window wider. Comparing both catches the cause as well as the effect.
    const int leastWidth = window->minimumSizeHint().width();
    const QString text = QStringLiteral("【2024.01.06-2024.12.31】総ﾚｺｰﾄﾞ数 1,234,567件 ／ ").repeated(20);
    if (panel == QLatin1String("panel1"))
        window->SetRecordText(text);
    else
        window->statusPanels()->SetPanel2(text);
    QTest::qWait(50); // the layout settles on posted events
    QCOMPARE(window->minimumSizeHint().width(), leastWidth);
    QCOMPARE(window->width(), width);
    // The panel cannot show a text this long in full, so the whole of it must be available as the
    // tool tip.
    QCOMPARE(window->statusPanels()->findChild<QWidget *>(panel)->toolTip(), text);
}

// At the main window's first size the record counts show whole beside a
// save file text; the file name gives way.
void TestFrmMain::recordTextWholeAtFirstSize()
{
    Fixture f;
    auto window = f.Open();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QString record =
        QStringLiteral("【2024.04.01～2024.04.14】総ﾚｺｰﾄﾞ数 1,234,567件 ／ 抽出件数 123,456件（ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽ対象）");
    window->SetRecordText(record);
    // Both texts are set before measuring, because the two panels share the width of the bar.
    window->statusPanels()->SetPanel2(QStringLiteral("保存ﾌｧｲﾙ名：u_ex240401-u_ex240414.mdb（12,345KB）"));
    const auto *panel = qobject_cast<QFrame *>(window->statusPanels()->findChild<QWidget *>(QStringLiteral("panel1")));
    QVERIFY(panel);
    // The layout follows later through events, so the condition is polled. contentsRect leaves out
    // frame and margins and is thus the room the text really has. On failure the message gives
    // that room, the width needed and the window's width.
    QTRY_VERIFY2(panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(record),
                 qPrintable(QStringLiteral("%1 of %2 in %3").arg(panel->contentsRect().width())
                                .arg(panel->fontMetrics().horizontalAdvance(record)).arg(window->width())));
    // Giving way has a limit: in a window 800 pixels wide the file name panel must keep at least
    // 100.
    QVERIFY(window->statusPanels()->findChild<QWidget *>(QStringLiteral("panel2"))->width() >= window->width() / 8);
}

// The class is declared in a .cpp file, so the moc output has to be included here, under a name
// that follows the file's own.
QTEST_MAIN(TestFrmMain)
#include "tst_frmMain.moc"
