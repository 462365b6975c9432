// The database open command in the main window: one saved file opened in
// place (command line and file dialog), several merged into the working file
// with the progress dialog, the refusals, 中止, the error report, and a merge
// in which no file could be read.
#include "DbFilesFixture.h"
#include "analyzer/shell/MainMenus.h"
#include "analyzer/shell/MainToolBar.h"
#include "analyzer/state/SaveFileText.h"
#include "support/CliRunner.h"
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace quilvo;
using namespace quilvo::test;

namespace {

const QString kLoadedCaption = QStringLiteral("Quilvo(NCSA):");
const QString kGoOnQuestion =
    QStringLiteral("\r\n処理を中断する場合は「はい」、継続する場合は「いいえ」を選択してください。");
const QString kDamaged = QStringLiteral("ファイルまたはディレクトリが壊れているため、読み取ることができません。");
const QString kNotOurs = QStringLiteral("このﾌﾟﾛｸﾞﾗﾑのﾃﾞｰﾀﾍﾞｰｽﾌｧｲﾙではありません。\n(");

QDateTime At(int day, int minute)
{
    return QDateTime(QDate(2000, 10, day), QTime(13, minute));
}

// The bad file of a table row, made in f: no WWW, a WWW of 14 fields, a WWW
// of 8 fields of other names, garbage, a text file, or a saved database cut
// after its first page.
QString BadFile(DbFilesFixture &f, const QString &kind)
{
    if (kind == QLatin1String("8 other fields"))
        return f.ForeignDb(QStringLiteral("eight.mdb"), "WWW", 8);
    if (kind == QLatin1String("text"))
        return f.PlainFile(QStringLiteral("notes.mdb"), QByteArray("a text file, not a database\r\n").repeated(200));
    if (kind == QLatin1String("no WWW"))
        return f.ForeignDb(QStringLiteral("other.mdb"), "LOG", 8);
    if (kind == QLatin1String("14 fields"))
        return f.ForeignDb(QStringLiteral("std.mdb"), "WWW", 14);
    if (kind == QLatin1String("garbage"))
        return f.PlainFile(QStringLiteral("junk.mdb"), QByteArray(8192, '\xA5'));
    const QString saved = f.SavedDb(QStringLiteral("cut.mdb"), {1, 2, 3});
    return f.PlainFile(QStringLiteral("cut.mdb"), Bytes(saved).left(4096));
}

} // namespace

class MdbOpenCommandTest : public QObject {
    Q_OBJECT
private slots:
    void commandLineOpensInPlace();
    void fileDialog_data();
    void fileDialog();
    void merge_data();
    void merge();
    void singleFileRefused_data();
    void singleFileRefused();
    void failedOpenClearsExtractCount();
    void badFileAmongSeveral_data();
    void badFileAmongSeveral();
    void cancelByButton_data();
    void cancelByButton();
    void noFileMerged();
    void cancelKeepsEarlierWorkingData();
    void windowMergeEqualsCliMerge();
    void workingFilesAreNotOpenedInPlace_data();
    void workingFilesAreNotOpenedInPlace();
};

// A saved file named on the command line is the live database itself: its
// rows in the list window, its period, its name in panel 2, left unchanged.
void MdbOpenCommandTest::commandLineOpensInPlace()
{
    DbFilesFixture f;
    const QString path = f.SavedDb(QStringLiteral("nc031201.mdb"), {1, 2, 3});
    const QByteArray before = Bytes(path);
    const auto window = f.OpenWithView({path});

    QVERIFY(f.prompt.messages.isEmpty());
    QCOMPARE(f.state.DbName, path);
    QCOMPARE(f.state.SaveFileName, path);
    QCOMPARE(f.state.DataState, DataSource::SavedFile);
    QCOMPARE(f.state.TotalRecords, 3);
    QVERIFY(f.state.LogPeriod.has_value());
    QCOMPARE(f.state.LogPeriod->first, At(10, 1));
    QCOMPARE(f.state.LogPeriod->last, At(10, 3));
    // The maximised list window adds its caption to the main window's.
    QVERIFY2(window->windowTitle().startsWith(kLoadedCaption), qPrintable(window->windowTitle()));
    QCOMPARE(window->statusPanels()->Panel2(), SaveFileText(QStringLiteral("nc031201.mdb"), before.size()));
    QVERIFY(window->toolBar()->save->isEnabled());
    QVERIFY(window->menus().mnuFileSave->isEnabled());
    QVERIFY(window->menus().mnuFileSaveAs->isEnabled());
    const QList<QMdiSubWindow *> lists = window->mdiArea()->subWindowList();
    QCOMPARE(lists.size(), 1);
    QVERIFY2(lists.first()->windowTitle().startsWith(QStringLiteral("全ｱﾄﾞﾚｽ表示")),
             qPrintable(lists.first()->windowTitle()));
    QVERIFY2(window->statusPanels()->Panel1().startsWith(QStringLiteral("【2000.10.10】総ﾚｺｰﾄﾞ数 3件 ／ 抽出件数 3件")),
             qPrintable(window->statusPanels()->Panel1()));
    QVERIFY(!QFile::exists(f.WorkingFile()));
    QCOMPARE(Bytes(path), before);
}

// The file dialog: its request, dataPath2 from the answer, and the first
// name alone deciding whether anything is opened.
void MdbOpenCommandTest::fileDialog_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("opened");
    QTest::newRow("one file") << QStringList{"a.mdb"} << true;
    QTest::newRow("upper-case .MDB") << QStringList{"A.MDB"} << true;
    QTest::newRow("first name without .mdb") << QStringList{"a.log", "b.mdb"} << false;
    QTest::newRow("dialog cancelled") << QStringList{} << false;
}

void MdbOpenCommandTest::fileDialog()
{
    QFETCH(QStringList, names);
    QFETCH(bool, opened);
    DbFilesFixture f;
    const QString start = f.env.dir() + QStringLiteral("start/");
    QDir().mkpath(start);
    f.store.Write(QStringLiteral("Settings"), QStringLiteral("dataPath2"), start);
    QStringList paths;
    for (const QString &name : names)
        paths.append(f.SavedDb(name, {1}));
    f.prompt.fileAnswers.enqueue({paths, 0});
    const auto window = f.Open();
    window->menus().mnuFileOpen2->trigger();

    QCOMPARE(f.prompt.fileRequests.size(), 1);
    const OpenFileRequest &request = f.prompt.fileRequests.first();
    QCOMPARE(request.directory, start);
    QCOMPARE(request.filters, QStringList{"Access形式 (*.mdb)"});
    QCOMPARE(request.initialName, QStringLiteral("*.mdb"));
    QVERIFY(request.multiple);
    QVERIFY(f.prompt.messages.isEmpty());
    QCOMPARE(window->settings().dataPath2, paths.isEmpty() ? start : f.SavedDir());
    if (!opened) {
        QCOMPARE(f.state.DataState, DataSource::Nothing);
        QCOMPARE(window->statusPanels()->Panel2(), NoSaveFileText());
        QCOMPARE(window->allAddressViews, 0);
        QVERIFY(!QFile::exists(f.WorkingFile()));
        return;
    }
    QCOMPARE(f.state.DbName, paths.first());
    QCOMPARE(f.state.DataState, DataSource::SavedFile);
    QCOMPARE(f.state.TotalRecords, 1);
    QCOMPARE(window->allAddressViews, 1);
}

// Two files, or a file with itself: every row of each in order (duplicates
// kept), the working file indexed, the proposed save name in AppDir, the
// progress dialog's captions, and the files merged left as they were.
void MdbOpenCommandTest::merge_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<bool>("withItself");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<QDateTime>("last");
    QTest::newRow("two files") << "jan.MDB.old" << false
                               << QStringList{"/p1.htm", "/p2.htm", "/p3.htm", "/p4.htm", "/p5.htm"} << "jan.mdb"
                               << At(11, 5);
    QTest::newRow("a file with itself") << "a.mdb" << true << QStringList{"/p1.htm", "/p2.htm", "/p1.htm", "/p2.htm"}
                                        << "a.mdb" << At(10, 2);
}

void MdbOpenCommandTest::merge()
{
    QFETCH(QString, firstName);
    QFETCH(bool, withItself);
    QFETCH(QStringList, urls);
    QFETCH(QString, saveName);
    QFETCH(QDateTime, last);
    DbFilesFixture f;
    const QString first = f.SavedDb(firstName, {1, 2});
    const QString second = withItself ? first : f.SavedDb(QStringLiteral("feb.mdb"), {3, 4, 5}, 11);
    const QByteArray firstBytes = Bytes(first);
    const QByteArray secondBytes = Bytes(second);
    f.prompt.fileAnswers.enqueue({{first, second}, 0});
    const auto window = f.Open();
    const CaptionRecorder recorder;
    window->menus().mnuFileOpen2->trigger();

    QVERIFY(f.prompt.messages.isEmpty());
    // The first caption is the dialog's own, set before it is shown.
    QCOMPARE(recorder.captions.mid(1),
             QStringList({"mdbﾃﾞｰﾀ読込中", "mdbﾃﾞｰﾀ読込中.... (1／2)", "mdbﾃﾞｰﾀ読込中.... (2／2)"}));
    QCOMPARE(StoredUrls(f.WorkingFile()), urls);
    QCOMPARE(Query(f.WorkingFile(), "SELECT count(*) FROM sqlite_master WHERE type = 'index'"), QStringList{"3"});
    QCOMPARE(f.state.DbName, f.WorkingFile());
    QCOMPARE(f.state.SaveFileName, f.state.AppDir + saveName);
    QCOMPARE(f.state.DataState, DataSource::WorkingFile);
    QCOMPARE(f.state.TotalRecords, urls.size());
    QCOMPARE(f.state.LogPeriod->first, At(10, 1));
    QCOMPARE(f.state.LogPeriod->last, last);
    QCOMPARE(window->statusPanels()->Panel2(), SaveFileText(saveName, QFileInfo(f.WorkingFile()).size()));
    QCOMPARE(window->windowTitle(), kLoadedCaption);
    QVERIFY(window->menus().mnuFileSave->isEnabled());
    QCOMPARE(window->allAddressViews, 1);
    QVERIFY(window->isEnabled());
    QVERIFY(!ProgressDialog());
    QCOMPARE(f.prompt.busyDepth, 0);
    QCOMPARE(Bytes(first), firstBytes);
    QCOMPARE(Bytes(second), secondBytes);
}

// A single file that is not this analyzer's: the refusal (or, for a file
// the database engine cannot read, the open error in Japanese), and the
// earlier load stays as it was.
void MdbOpenCommandTest::singleFileRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("reason"); // the text after the path, or the start of the open error
    QTest::newRow("no WWW") << "no WWW"
                            << "読込ｴﾗｰ"
                            << "\r\n上記ﾌｧｲﾙはQuilvo用のmdbﾌｧｲﾙではありません。";
    QTest::newRow("14 fields") << "14 fields"
                               << "読込不可"
                               << "\r\n上記ﾌｧｲﾙはｽﾀﾝﾀﾞｰﾄﾞ型式のmdbﾌｧｲﾙです。ｽﾀﾝﾀﾞｰﾄﾞ型式用のQuilvo.exeをご使用下さい。";
    QTest::newRow("garbage") << "garbage"
                             << "ｵｰﾌﾟﾝｴﾗｰ" << kNotOurs + "cannot read the tables of ";
    QTest::newRow("text") << "text"
                          << "ｵｰﾌﾟﾝｴﾗｰ" << kNotOurs + "cannot read the tables of ";
    QTest::newRow("8 other fields") << "8 other fields"
                                    << "ｵｰﾌﾟﾝｴﾗｰ" << kNotOurs + "the table WWW of ";
    QTest::newRow("truncated") << "truncated"
                               << "ｵｰﾌﾟﾝｴﾗｰ" << kDamaged;
}

void MdbOpenCommandTest::singleFileRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, reason);
    DbFilesFixture f;
    const auto window = f.Open({f.SavedDb(QStringLiteral("earlier.mdb"), {1})});
    const LoadedSnapshot before = LoadedSnapshot::Of(*window);
    const QString bad = BadFile(f, kind);
    f.prompt.fileAnswers.enqueue({{bad}, 0});
    window->menus().mnuFileOpen2->trigger();

    QCOMPARE(f.prompt.messages.size(), 1);
    const AskedMessage &message = f.prompt.messages.first();
    QCOMPARE(message.title, title);
    QCOMPARE(message.buttons, MsgButtons::Ok);
    if (title == QStringLiteral("ｵｰﾌﾟﾝｴﾗｰ")) {
        QVERIFY2(message.text.startsWith(reason), qPrintable(message.text));
        QCOMPARE(message.icon, MsgIcon::Stop);
    } else {
        QCOMPARE(message.text, bad + reason);
        QCOMPARE(message.icon, MsgIcon::Question);
        QVERIFY(!window->ToolsEnabled());
    }
    VerifyUnchanged(before, *window);
    QCOMPARE(window->allAddressViews, 1);
}

// A list window open, then a file that cannot be read: the data windows are
// closed and the record count reset, so the view commands are off (a view of
// the earlier data would show a total of 0 beside its extract count).
void MdbOpenCommandTest::failedOpenClearsExtractCount()
{
    DbFilesFixture f;
    const auto window = f.OpenWithView({f.SavedDb(QStringLiteral("earlier.mdb"), {1, 2, 3})});
    QVERIFY2(window->statusPanels()->Panel1().contains(QStringLiteral("抽出件数 3件")),
             qPrintable(window->statusPanels()->Panel1()));
    f.prompt.fileAnswers.enqueue({{BadFile(f, QStringLiteral("text"))}, 0});
    window->menus().mnuFileOpen2->trigger();
    QCoreApplication::processEvents();

    QCOMPARE(f.prompt.messages.size(), 2); // closing the data, then the open error
    QCOMPARE(f.prompt.messages.last().title, QStringLiteral("ｵｰﾌﾟﾝｴﾗｰ"));
    QVERIFY(window->mdiArea()->subWindowList().isEmpty());
    QVERIFY(!window->ToolsEnabled());
    window->menus().mnuViewDataWWW->trigger();
    QVERIFY(window->mdiArea()->subWindowList().isEmpty());
    QVERIFY2(!window->statusPanels()->Panel1().contains(QStringLiteral("抽出件数")),
             qPrintable(window->statusPanels()->Panel1()));
}

// A bad second file of three: the question (No skips it, Yes stops the
// merge with nothing loaded) or, for a file the engine cannot read, the
// error report (Ignore skips it, Abort ends the program).
void MdbOpenCommandTest::badFileAmongSeveral_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");     // after the path; for the error report its start
    QTest::addColumn<QStringList>("urls"); // empty: nothing loaded
    QTest::newRow("no WWW, go on") << "no WWW" << int(No) << "読込ｴﾗｰ"
                                   << "\r\n上記ﾌｧｲﾙはQuilvo用のmdbﾌｧｲﾙではありません。" + kGoOnQuestion
                                   << QStringList{"/p1.htm", "/p3.htm"};
    QTest::newRow("14 fields, stop")
        << "14 fields" << int(Yes) << "読込不可"
        << "\r\n上記ﾌｧｲﾙはｽﾀﾝﾀﾞｰﾄﾞ型式のmdbﾌｧｲﾙです。ｽﾀﾝﾀﾞｰﾄﾞ型式用のQuilvo.exeをご使用下さい。" + kGoOnQuestion
        << QStringList{};
    QTest::newRow("garbage, ignore") << "garbage" << int(Ignore) << "実行時ｴﾗｰが発生しました" << kNotOurs
                                     << QStringList{"/p1.htm", "/p3.htm"};
    QTest::newRow("garbage, abort") << "garbage" << int(Abort) << "実行時ｴﾗｰが発生しました" << kNotOurs
                                    << QStringList{};
}

void MdbOpenCommandTest::badFileAmongSeveral()
{
    QFETCH(QString, kind);
    QFETCH(int, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, urls);
    DbFilesFixture f;
    const QString bad = BadFile(f, kind);
    f.prompt.fileAnswers.enqueue(
        {{f.SavedDb(QStringLiteral("a.mdb"), {1}), bad, f.SavedDb(QStringLiteral("c.mdb"), {3})}, 0});
    f.prompt.messageAnswers.enqueue(answer);
    const auto window = f.Open();
    window->menus().mnuFileOpen2->trigger();

    QCOMPARE(f.prompt.messages.size(), 1);
    const AskedMessage &message = f.prompt.messages.first();
    QCOMPARE(message.title, title);
    if (answer == Yes || answer == No) {
        QCOMPARE(message.text, bad + text);
        QCOMPARE(message.buttons, MsgButtons::YesNo);
    } else {
        QVERIFY2(message.text.startsWith(text), qPrintable(message.text));
        QCOMPARE(message.buttons, MsgButtons::AbortRetryIgnore);
    }
    QVERIFY(!f.state.ReadCancel);
    if (answer == Abort) {
        QVERIFY(!window->isVisible());
        QVERIFY(!QFile::exists(f.WorkingFile()));
        QCOMPARE(f.state.DataState, DataSource::Nothing);
        return;
    }
    if (urls.isEmpty()) {
        QCOMPARE(f.state.DataState, DataSource::Nothing);
        QCOMPARE(window->statusPanels()->Panel2(), NoSaveFileText());
        QVERIFY(!window->ToolsEnabled());
        return;
    }
    QCOMPARE(StoredUrls(f.WorkingFile()), urls);
    QCOMPARE(f.state.TotalRecords, urls.size());
    QCOMPARE(f.state.DataState, DataSource::WorkingFile);
}

// 中止 pressed as the first file starts: Yes stops with the earlier load
// kept and the view commands off; No merges on to the end.
void MdbOpenCommandTest::cancelByButton_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(Yes);
    QTest::newRow("no") << int(No);
}

void MdbOpenCommandTest::cancelByButton()
{
    QFETCH(int, answer);
    DbFilesFixture f;
    const auto window = f.Open({f.SavedDb(QStringLiteral("earlier.mdb"), {1})});
    const LoadedSnapshot before = LoadedSnapshot::Of(*window);
    f.prompt.fileAnswers.enqueue(
        {{f.SavedDb(QStringLiteral("a.mdb"), {1, 2}), f.SavedDb(QStringLiteral("b.mdb"), {3})}, 0});
    f.prompt.messageAnswers.enqueue(answer);
    const CancelPress press(*window);
    window->menus().mnuFileOpen2->trigger();

    QVERIFY(press.pressed);
    QVERIFY(press.mainDisabled);
    QVERIFY(window->isEnabled());
    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().title, QStringLiteral("読込中止"));
    QCOMPARE(f.prompt.messages.first().text, QStringLiteral("mdb読込を中止しますか？"));
    QVERIFY(!f.state.ReadCancel);
    QCOMPARE(f.prompt.busyDepth, 0);
    if (answer == Yes) {
        VerifyUnchanged(before, *window);
        QVERIFY(!window->ToolsEnabled());
        return;
    }
    QCOMPARE(StoredUrls(f.WorkingFile()), QStringList({"/p1.htm", "/p2.htm", "/p3.htm"}));
    QCOMPARE(f.state.DataState, DataSource::WorkingFile);
}

// A merge cancelled after an earlier merge leaves the earlier working data
// as it was: the new merge is built beside it and replaces it only when done.
void MdbOpenCommandTest::cancelKeepsEarlierWorkingData()
{
    DbFilesFixture f;
    const auto window = f.Open({f.SavedDb(QStringLiteral("a.mdb"), {1, 2}), f.SavedDb(QStringLiteral("b.mdb"), {3})});
    const QStringList earlier{"/p1.htm", "/p2.htm", "/p3.htm"};
    QCOMPARE(StoredUrls(f.WorkingFile()), earlier);
    const LoadedSnapshot before = LoadedSnapshot::Of(*window);
    f.prompt.fileAnswers.enqueue(
        {{f.SavedDb(QStringLiteral("c.mdb"), {4}), f.SavedDb(QStringLiteral("d.mdb"), {5})}, 0});
    f.prompt.messageAnswers.enqueue(int(Yes));
    const CancelPress press(*window);
    window->menus().mnuFileOpen2->trigger();

    QVERIFY(press.pressed);
    VerifyUnchanged(before, *window);
    QCOMPARE(StoredUrls(f.WorkingFile()), earlier);
    QVERIFY(!QFile::exists(f.state.TempDir + QLatin1String(kMergingDbName)));
}

// Every file of several refused and skipped: no working file, the earlier
// load kept, and the message says so.
void MdbOpenCommandTest::noFileMerged()
{
    DbFilesFixture f;
    const auto window = f.Open({f.SavedDb(QStringLiteral("earlier.mdb"), {1})});
    const LoadedSnapshot before = LoadedSnapshot::Of(*window);
    f.prompt.fileAnswers.enqueue(
        {{f.ForeignDb(QStringLiteral("x.mdb"), "LOG", 3), f.ForeignDb(QStringLiteral("y.mdb"), "WWW", 14)}, 0});
    f.prompt.messageAnswers.append({int(No), int(No)});
    window->menus().mnuFileOpen2->trigger();

    QCOMPARE(f.prompt.messages.size(), 3);
    const AskedMessage &last = f.prompt.messages.last();
    QCOMPARE(last.title, QStringLiteral("ｵｰﾌﾟﾝｴﾗｰ"));
    QCOMPARE(last.text, QStringLiteral("読み込めるmdbﾌｧｲﾙがなかったため、ﾃﾞｰﾀは読み込まれませんでした。"
                                       "保存ﾌｧｲﾙ名は読込前のままです。"));
    VerifyUnchanged(before, *window);
    QVERIFY(!window->ToolsEnabled());
    QVERIFY(!QFile::exists(f.WorkingFile()));
}

// The window's merge and `quilvo-cli merge` of the same files hold the same
// rows in the same order, as `quilvo-cli dump` writes them.
void MdbOpenCommandTest::windowMergeEqualsCliMerge()
{
    DbFilesFixture f;
    const QStringList files{f.SavedDb(QStringLiteral("a.mdb"), {1, 2}), f.SavedDb(QStringLiteral("b.mdb"), {3}, 11),
                            f.SavedDb(QStringLiteral("a2.mdb"), {1, 2})};
    const auto window = f.Open(files);
    QCOMPARE(f.state.TotalRecords, 5);
    const QString cliOut = f.env.dir() + QStringLiteral("cli.mdb");
    QCOMPARE(RunCli(QStringList{QStringLiteral("merge"), QStringLiteral("-o"), cliOut} + files, &f.env).exitCode, 0);
    const CliResult fromWindow = RunCli({QStringLiteral("dump"), f.WorkingFile()}, &f.env);
    const CliResult fromCli = RunCli({QStringLiteral("dump"), cliOut}, &f.env);
    QCOMPARE(fromWindow.exitCode, 0);
    QCOMPARE(fromCli.exitCode, 0);
    QVERIFY(fromWindow.out.count('\n') >= 5);
    QCOMPARE(fromWindow.out, fromCli.out);
}

// The working file is deleted at exit and by the next load, the merging file
// by the next merge: neither is opened in place (Save would write nothing and
// the data would go with the file). The working file's data can be opened
// through a copy under a name the user gives; it survives the exit.
void MdbOpenCommandTest::workingFilesAreNotOpenedInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer"); // to the offer of a copy; 0: no offer
    QTest::addColumn<QString>("copy"); // the save dialog's answer
    QTest::newRow("working file, copied") << QString::fromLatin1(kWorkingDbName) << int(Yes) << "kept.mdb";
    QTest::newRow("working file, copy declined") << QString::fromLatin1(kWorkingDbName) << int(No) << "";
    QTest::newRow("working file, save dialog cancelled") << QString::fromLatin1(kWorkingDbName) << int(Yes) << "";
    QTest::newRow("merging file") << QString::fromLatin1(kMergingDbName) << 0 << "";
}

void MdbOpenCommandTest::workingFilesAreNotOpenedInPlace()
{
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, copy);
    DbFilesFixture f;
    const auto window = f.Open({f.SavedDb(QStringLiteral("a.mdb"), {1, 2}), f.SavedDb(QStringLiteral("b.mdb"), {3})});
    QCOMPARE(f.state.DataState, DataSource::WorkingFile);
    const QString path = f.state.WorkDir + name;
    if (name == QLatin1String(kMergingDbName))
        QVERIFY(QFile::copy(f.WorkingFile(), path)); // what a merge killed midway leaves
    const QByteArray working = Bytes(f.WorkingFile());
    const LoadedSnapshot before = LoadedSnapshot::Of(*window);
    f.prompt.fileAnswers.enqueue({{path}, 0});
    if (answer)
        f.prompt.messageAnswers.enqueue(answer);
    const QString target = copy.isEmpty() ? QString() : f.SavedDir() + copy;
    if (answer == Yes)
        f.prompt.saveAnswers.enqueue(target);
    window->menus().mnuFileOpen2->trigger();

    QCOMPARE(f.prompt.messages.size(), 1);
    const AskedMessage &message = f.prompt.messages.first();
    QCOMPARE(message.title, QStringLiteral("ｵｰﾌﾟﾝｴﾗｰ"));
    if (answer) {
        QCOMPARE(message.text, path + QStringLiteral("\r\nは作業用ﾌｧｲﾙのため、そのままでは開けません。\r\n"
                                                     "別の名前で保存して、保存したﾌｧｲﾙを開きますか？"));
        QCOMPARE(message.buttons, MsgButtons::YesNo);
    } else {
        QCOMPARE(message.text, path + QStringLiteral("\r\nは作業用ﾌｧｲﾙのため、開けません。"));
        QCOMPARE(message.icon, MsgIcon::Stop);
    }
    QCOMPARE(Bytes(f.WorkingFile()), working);
    if (target.isEmpty()) {
        QCOMPARE(f.state.DataState, before.dataState);
        QCOMPARE(f.state.DbName, before.dbName);
        QCOMPARE(f.state.SaveFileName, before.saveFileName);
        return;
    }
    QCOMPARE(Bytes(target), working);
    QCOMPARE(f.state.DbName, target);
    QCOMPARE(f.state.SaveFileName, target);
    QCOMPARE(f.state.DataState, DataSource::SavedFile);
    QVERIFY(window->close());
    QVERIFY(!QFile::exists(f.WorkingFile()));
    QCOMPARE(Bytes(target), working);
}

QTEST_MAIN(MdbOpenCommandTest)
#include "tst_MdbOpenCommand.moc"
