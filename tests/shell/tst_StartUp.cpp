// The start: one instance only; the second is refused before any window.
#include "analyzer/import/ImportDriver.h"
#include "analyzer/shell/StartUp.h"
#include "analyzer/shell/frmMain.h"
#include "common/SingleInstance.h"
#include "common/UserWorkDir.h"
#include "common/UtcOffset.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

using namespace quilvo;

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceIsRefused();
    void abortInTheStartingImportEndsTheProgram();
    void leftOversAreClearedAtStart_data();
    void leftOversAreClearedAtStart();
    void programUsesTheUserWorkDir_data();
    void programUsesTheUserWorkDir();
};

namespace {
// Counts only visible windows, since Qt also lists top-level widgets that exist but are hidden.
int VisibleTopLevelWindows()
{
    int count = 0;
    for (const QWidget *widget : QApplication::topLevelWidgets())
        count += widget->isVisible() ? 1 : 0;
    return count;
}
} // namespace

void TestStartUp::secondInstanceIsRefused()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    QVERIFY(QDir().mkpath(env.dir() + QStringLiteral("tmp")));
    const ApplicationState state = MakeApplicationState(env.dir(), env.dir() + QStringLiteral("tmp/"), {});
    StartUp first(env.path());
    const frmMain *window = first.Run(state, {QStringLiteral("dummy")});
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(first.state().TempDir, state.TempDir);
    const int windowsBefore = VisibleTopLevelWindows();
    QVERIFY(prompt.messages.isEmpty());

    // The first instance is still in scope here and both use the same path, which is what makes
    // this start a refused one.
    StartUp second(env.path());
    // A refused start returns null, so callers must check the result before using the window.
    QCOMPARE(second.Run(state, {}), nullptr);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().title, QStringLiteral("２重起動不可"));
    QCOMPARE(prompt.messages.first().text, QStringLiteral("既に【 Quilvo-N 】は起動しています."));
    QCOMPARE(prompt.messages.first().icon, MsgIcon::Exclamation);
    QCOMPARE(prompt.messages.first().buttons, MsgButtons::Ok);
    QCOMPARE(VisibleTopLevelWindows(), windowsBefore);
}

// Abort in the import of a log named on the command line closes the window;
// the event loop must then end, and with it the single-instance lock.
void TestStartUp::abortInTheStartingImportEndsTheProgram()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    // Queued before the start, because the question comes up while the import runs.
    prompt.messageAnswers.enqueue(Abort);
    // The first record is well formed; the second has no time in brackets and causes the one
    // question expected below.
    const QByteArray log = "10.0.0.1 - - [10/Oct/2000:13:55:36 " + SetUtcOffset().toLatin1() +
                           "] \"GET /a.htm HTTP/1.0\" 200 2326\r\n"
                           "10.0.0.9 - - no time here\r\n";
    QVERIFY(QDir().mkpath(env.dir() + QStringLiteral("tmp")));
    const QString path = env.dir() + QStringLiteral("my logs/access 1.log");
    QVERIFY(QDir().mkpath(env.dir() + QStringLiteral("my logs")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(log);
    file.close();
    const ApplicationState state = MakeApplicationState(env.dir(), env.dir() + QStringLiteral("tmp/"), {});
    {
        StartUp startUp(env.path());
        // The path contains spaces but is a single list element, so it must reach the import
        // unsplit.
        const frmMain *window = startUp.Run(state, {path});
        QVERIFY(window);
        bool timedOut = false;
        QTimer::singleShot(20000, qApp, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        // The result is 0 only if closing the window ended the loop; the timer's exit would give
        // 1.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!timedOut);
        QVERIFY(!window->isVisible());
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages.first().buttons, MsgButtons::AbortRetryIgnore);
    }
    // The block above has destroyed the earlier StartUp, so this start on the same path succeeds
    // only if its lock is gone.
    StartUp next(env.path());
    QVERIFY(next.Run(state, {}));
}

// What a killed run left in the work folder goes at the next start; a working
// file with rows is first offered for keeping under a name the user gives.
// One whose keeping was asked for but not done stays through a normal exit,
// until an import writes over it.
void TestStartUp::leftOversAreClearedAtStart_data()
{
    QTest::addColumn<bool>("rows");     // the left working file holds rows
    QTest::addColumn<int>("answer");    // to the offer; 0: none asked
    QTest::addColumn<QString>("keep");  // the save dialog's answer
    QTest::addColumn<bool>("workingStays");
    QTest::addColumn<bool>("importAfter"); // the left log named on the command line
    QTest::addColumn<bool>("staysAtExit");
    QTest::newRow("nothing worth keeping") << false << 0 << "" << false << false << false;
    QTest::newRow("rows, kept") << true << int(Yes) << "kept.mdb" << false << false << false;
    QTest::newRow("rows, declined") << true << int(No) << "" << false << false << false;
    QTest::newRow("rows, save dialog cancelled") << true << int(Yes) << "" << true << false << true;
    QTest::newRow("rows, save dialog cancelled, then an import")
        << true << int(Yes) << "" << true << true << false;
}

void TestStartUp::leftOversAreClearedAtStart()
{
    QFETCH(bool, rows);
    QFETCH(int, answer);
    QFETCH(QString, keep);
    QFETCH(bool, workingStays);
    QFETCH(bool, importAfter);
    QFETCH(bool, staysAtExit);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    const QString work = env.dir() + QStringLiteral("work/");
    QVERIFY(QDir().mkpath(work));
    const ApplicationState state = MakeApplicationState(env.dir(), env.dir(), {}, work);
    const QString working = WorkingFilePath(state);
    QByteArray left = "a working file the import never finished";
    if (rows) {
        // A whole working file: what a run killed after its import leaves.
        const QString log = env.dir() + QStringLiteral("a.log");
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("10.0.0.1 - - [10/Oct/2000:13:55:36 " + SetUtcOffset().toLatin1() +
                   "] \"GET /a.htm HTTP/1.0\" 200 2326\r\n");
        file.close();
        ImportHandler quiet;
        const ImportResult made = ImportDriver({working, SetUtcOffset(), {}, LineEnding::CrLf}, quiet).GetLogText({log});
        QCOMPARE(made.outcome, ImportOutcome::Completed);
        QFile whole(working);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        left = whole.readAll();
    } else {
        QFile file(working);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(left);
    }
    const QStringList others{working + QStringLiteral("-journal"), MergingFilePath(state),
                             MergingFilePath(state) + QStringLiteral("-journal")};
    for (const QString &path : others) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (answer)
        prompt.messageAnswers.enqueue(answer);
    const QString target = keep.isEmpty() ? QString() : env.dir() + keep;
    if (answer == Yes)
        prompt.saveAnswers.enqueue(target);

    StartUp startUp(work);
    frmMain *window = startUp.Run(state, {importAfter ? env.dir() + QStringLiteral("a.log") : QString()});
    QVERIFY(window);

    QCOMPARE(prompt.messages.size(), answer ? 1 : 0);
    if (answer) {
        QCOMPARE(prompt.messages.first().title, QStringLiteral("作業用ﾌｧｲﾙ"));
        QVERIFY2(prompt.messages.first().text.contains(working), qPrintable(prompt.messages.first().text));
        QCOMPARE(prompt.messages.first().buttons, MsgButtons::YesNo);
    }
    if (!target.isEmpty()) {
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), left);
    }
    QCOMPARE(QFile::exists(working), workingStays);
    for (const QString &path : others)
        QVERIFY2(!QFile::exists(path), qPrintable(path));

    // The command line is taken once the window shows.
    QCoreApplication::processEvents();
    QVERIFY(window->close());
    QCOMPARE(QFile::exists(working), staysAtExit);
}

// The program's lock lies in the user's work folder, beside the working
// files: the same TMP with another TMPDIR is the same instance. A work folder
// that is not the user's own ends the start with the reason.
void TestStartUp::programUsesTheUserWorkDir_data()
{
    QTest::addColumn<bool>("squatted");
    QTest::newRow("another instance holds the folder") << false;
    QTest::newRow("the folder's name taken by a file") << true;
}

void TestStartUp::programUsesTheUserWorkDir()
{
    QFETCH(bool, squatted);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    const QString tmp = env.dir() + QStringLiteral("tmp");
    const QString otherTmpDir = env.dir() + QStringLiteral("tmpdir");
    QVERIFY(QDir().mkpath(tmp));
    QVERIFY(QDir().mkpath(otherTmpDir));
    const QByteArray oldTmp = qgetenv("TMP");
    const QByteArray oldTmpDir = qgetenv("TMPDIR");
    qputenv("TMP", tmp.toLocal8Bit());
    qputenv("TMPDIR", otherTmpDir.toLocal8Bit());
    const QString work = platform::UserWorkDirIn(tmp);
    platform::SingleInstance running(work);
    if (squatted) {
        QVERIFY(QDir(work).removeRecursively());
        QFile file(work.chopped(1));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(running.tryAcquire(kInstanceName));
    }
    // Should the program start after all, its event loop ends soon.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->close();
        QCoreApplication::exit(99);
    });
    guard.start(3000);
    const int status = RunAnalyzer(*qApp);
    qputenv("TMP", oldTmp);
    qputenv("TMPDIR", oldTmpDir);

    QCOMPARE(status, squatted ? kExitNoWorkDir : kExitSecondInstance);
    QCOMPARE(prompt.messages.size(), 1);
    if (squatted) {
        QCOMPARE(prompt.messages.first().title, QStringLiteral("起動ｴﾗｰ"));
        QVERIFY2(prompt.messages.first().text.contains(work.chopped(1)), qPrintable(prompt.messages.first().text));
        QCOMPARE(prompt.messages.first().icon, MsgIcon::Stop);
    } else {
        QCOMPARE(prompt.messages.first().title, QStringLiteral("２重起動不可"));
    }
    QVERIFY(QDir(otherTmpDir).isEmpty());
}

QTEST_MAIN(TestStartUp)
#include "tst_StartUp.moc"
