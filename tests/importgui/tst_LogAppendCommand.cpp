// ﾛｸﾞの追加読込 in the main window: the entry right after the log open,
// usable only while a saved file is open in place; the logs added to that
// file through its ledger with the progress dialog, the completion message
// with the new lines and the logs skipped as already read; a cancel by 中止
// and an aborted step add nothing.
#include "ImportGuiFixture.h"
#include "analyzer/import/AppendSummary.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/MdbFile.h"
#include "analyzer/shell/MainMenus.h"
#include "analyzer/shell/MainStatusBar.h"
#include "analyzer/state/SaveFileText.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

using namespace quilvo;
using namespace quilvo::test;

namespace {

// A saved database file, empty, opened in place as the database open leaves it,
// and the ﾌｧｲﾙ menu shown so that its entries are up to date.
QString OpenSavedFile(ImportFixture &f, ImportMain &window)
{
    const QString saved = f.env.dir() + QStringLiteral("saved.mdb");
    MakeLogMdb(saved);
    MakeLogIndex(saved);
    f.state.DbName = saved;
    f.state.DataState = DataSource::SavedFile;
    f.state.TotalRecords = 0;
    emit window.menus().mnuFile->aboutToShow();
    return saved;
}

QByteArray Lines(const ImportFixture &f, int first, int last)
{
    QByteArray lines;
    for (int n = first; n <= last; ++n)
        lines += f.Line(n);
    return lines;
}

} // namespace

class LogAppendCommandTest : public QObject {
    Q_OBJECT
private slots:
    void entryFollowsTheLogOpen();
    void entryOnlyForAStoreInPlace_data();
    void entryOnlyForAStoreInPlace();
    void addsOnlyWhatIsNew();
    void dataWindowsCloseFirst_data();
    void dataWindowsCloseFirst();
    void cancelAddsNothing_data();
    void cancelAddsNothing();
    void abortedStepAddsNothing();
};

void LogAppendCommandTest::entryFollowsTheLogOpen()
{
    ImportFixture f;
    const auto window = f.Open();
    const QList<QAction *> entries = window->menus().mnuFile->actions();
    const qsizetype open = entries.indexOf(window->menus().mnuFileOpen);
    QVERIFY(open >= 0);
    QCOMPARE(entries.value(open + 1), window->menus().mnuFileAppend);
    QCOMPARE(window->menus().mnuFileAppend->text(), QStringLiteral("ﾛｸﾞの追加読込..."));
}

void LogAppendCommandTest::entryOnlyForAStoreInPlace_data()
{
    QTest::addColumn<int>("dataState");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nothing loaded") << int(DataSource::Nothing) << false;
    QTest::newRow("working file") << int(DataSource::WorkingFile) << false;
    QTest::newRow("saved file in place") << int(DataSource::SavedFile) << true;
    QTest::newRow("server") << int(DataSource::Server) << true;
}

void LogAppendCommandTest::entryOnlyForAStoreInPlace()
{
    QFETCH(int, dataState);
    QFETCH(bool, enabled);
    ImportFixture f;
    const auto window = f.Open();
    QVERIFY(!window->menus().mnuFileAppend->isEnabled());
    f.state.DataState = static_cast<DataSource>(dataState);
    emit window->menus().mnuFile->aboutToShow();
    QCOMPARE(window->menus().mnuFileAppend->isEnabled(), enabled);
}

// Two runs over the same two logs, the second grown in between: the second run
// adds its new lines alone and names the other as skipped.
void LogAppendCommandTest::addsOnlyWhatIsNew()
{
    ImportFixture f;
    const auto window = f.Open();
    const QString saved = OpenSavedFile(f, *window);
    const QString a = f.WriteLog(QStringLiteral("a.log"), Lines(f, 1, 3));
    const QString b = f.WriteLog(QStringLiteral("b.log"), Lines(f, 4, 5));
    f.prompt.fileAnswers.enqueue({{a, b}, 0});
    window->menus().mnuFileAppend->trigger();

    QCOMPARE(f.prompt.fileRequests.size(), 1);
    QCOMPARE(f.prompt.fileRequests.first().title, kAppendTitle);
    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().title, kAppendTitle);
    QCOMPARE(f.prompt.messages.first().icon, MsgIcon::Information);
    QCOMPARE(f.prompt.messages.first().text, QStringLiteral("新しい行 5行を追加しました。"));
    QCOMPARE(StoredUrls(saved), QStringList({"/p1.htm", "/p2.htm", "/p3.htm", "/p4.htm", "/p5.htm"}));
    QCOMPARE(f.state.TotalRecords, 5);
    QCOMPARE(window->statusPanels()->Panel1(), QStringLiteral("【2000.10.10】総ﾚｺｰﾄﾞ数 5件"));
    // Panel 2 tells the size the file has grown to.
    QCOMPARE(window->statusPanels()->Panel2(), SaveFileText(saved));
    QCOMPARE(window->allAddressViews, 1);

    f.WriteLog(QStringLiteral("b.log"), Lines(f, 4, 7));
    f.prompt.fileAnswers.enqueue({{a, b}, 0});
    window->menus().mnuFileAppend->trigger();
    QCOMPARE(f.prompt.messages.size(), 2);
    QCOMPARE(f.prompt.messages.last().text,
             QStringLiteral("新しい行 2行を追加しました。\r\n\r\n以下のﾌｧｲﾙは読込済のためｽｷｯﾌﾟしました。\r\n") + a);
    QCOMPARE(Query(saved, "SELECT count(*) FROM WWW"), QStringList{"7"});
    QCOMPARE(f.state.TotalRecords, 7);
    QCOMPARE(window->allAddressViews, 2);
    QCOMPARE(f.state.DataState, DataSource::SavedFile);
    QVERIFY(window->isEnabled());
    QVERIFY(!ProgressDialog());
    // The file with its ledger is still one the database open takes.
    QCOMPARE(chkMdbType(saved), MdbKind::AnalyzerFile);
    QCOMPARE(ReadLoadedData(saved).totalRecords, 7);
}

void LogAppendCommandTest::dataWindowsCloseFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("cancel") << int(Cancel);
    QTest::newRow("ok") << int(Ok);
}

// An open list reads the file the append changes: it is closed first, after
// the question; Cancel leaves it open and asks for no log.
void LogAppendCommandTest::dataWindowsCloseFirst()
{
    QFETCH(int, answer);
    ImportFixture f;
    const auto window = f.Open();
    OpenSavedFile(f, *window);
    auto *list = new QWidget;
    list->setWindowTitle(QStringLiteral("一覧1"));
    window->mdiArea()->addSubWindow(list)->show();
    f.prompt.messageAnswers.enqueue(answer);
    window->menus().mnuFileAppend->trigger();

    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().text, QStringLiteral("現在作業中のﾃﾞｰﾀを閉じます。"));
    QCOMPARE(window->mdiArea()->subWindowList().size(), answer == Ok ? 0 : 1);
    QCOMPARE(f.prompt.fileRequests.size(), answer == Ok ? 1 : 0);
}

void LogAppendCommandTest::cancelAddsNothing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rows");
    // Yes to the cancel question gives the whole run up; No goes on.
    QTest::newRow("yes") << int(Yes) << 0;
    QTest::newRow("no") << int(No) << 5;
}

void LogAppendCommandTest::cancelAddsNothing()
{
    QFETCH(int, answer);
    QFETCH(int, rows);
    ImportFixture f;
    const auto window = f.Open();
    const QString saved = OpenSavedFile(f, *window);
    f.prompt.fileAnswers.enqueue({{f.WriteLog(QStringLiteral("a.log"), Lines(f, 1, 5))}, 0});
    f.prompt.messageAnswers.enqueue(answer);
    const CancelPress press(*window);
    window->menus().mnuFileAppend->trigger();

    QVERIFY(press.pressed);
    QVERIFY(press.mainDisabled);
    QCOMPARE(Query(saved, "SELECT count(*) FROM WWW"), QStringList{QString::number(rows)});
    // A run given up leaves no ledger either (the table is made in the run's transaction).
    QCOMPARE(Query(saved, "SELECT coalesce(sum(lines_taken), 0) FROM QuilvoImports").value(0, QStringLiteral("0")),
             QString::number(rows));
    QCOMPARE(f.state.TotalRecords, rows);
    // The cancel question, then the completion message only when the run went on.
    QCOMPARE(f.prompt.messages.size(), rows ? 2 : 1);
    QVERIFY(window->isEnabled());
    // The list closed for the run shows the rows again, as they were when the run was given up.
    QCOMPARE(window->allAddressViews, 1);
}

// A line that cannot be read, answered Abort: the file keeps nothing of the
// run, and the window stays open with the file as it was.
void LogAppendCommandTest::abortedStepAddsNothing()
{
    ImportFixture f;
    const auto window = f.Open();
    const QString saved = OpenSavedFile(f, *window);
    f.prompt.fileAnswers.enqueue(
        {{f.WriteLog(QStringLiteral("a.log"), f.Line(1) + "10.0.0.9 - - no time here\r\n" + f.Line(3))}, 0});
    f.prompt.messageAnswers.enqueue(Abort);
    window->menus().mnuFileAppend->trigger();

    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().buttons, MsgButtons::AbortRetryIgnore);
    QCOMPARE(Query(saved, "SELECT count(*) FROM WWW"), QStringList{"0"});
    QCOMPARE(f.state.DataState, DataSource::SavedFile);
    QVERIFY(window->isVisible());
    QVERIFY(window->isEnabled());
}

QTEST_MAIN(LogAppendCommandTest)
#include "tst_LogAppendCommand.moc"
