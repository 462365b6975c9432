// The start: one instance only; the second is refused before any window.
#include "analyzer/shell/StartUp.h"
#include "analyzer/shell/frmMain.h"
#include "common/UtcOffset.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

using namespace quilvo;

// Starts the program through StartUp and checks that one environment path admits one running
// instance. The first test keeps one instance alive while a second tries to run; the second test
// lets an aborted import close the window, then starts again on the same path. ScriptedPrompt
// records the message boxes and supplies queued answers, so no test waits for a user.
class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceIsRefused();
    void abortInTheStartingImportEndsTheProgram();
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

QTEST_MAIN(TestStartUp)
#include "tst_StartUp.moc"
