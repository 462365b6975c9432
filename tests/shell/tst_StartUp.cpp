// The start: one instance only; the second is refused before any window.
#include "analyzer/shell/StartUp.h"
#include "analyzer/shell/frmMain.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QApplication>
#include <QDir>
#include <QtTest>

using namespace quilvo;

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceIsRefused();
};

namespace {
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
    const frmMain *window = first.Run(state, QStringLiteral("dummy"));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(first.state().TempDir, state.TempDir);
    const int windowsBefore = VisibleTopLevelWindows();
    QVERIFY(prompt.messages.isEmpty());

    StartUp second(env.path());
    QCOMPARE(second.Run(state, QString()), nullptr);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().title, QStringLiteral("２重起動不可"));
    QCOMPARE(prompt.messages.first().text, QStringLiteral("既に【 Quilvo-N 】は起動しています."));
    QCOMPARE(prompt.messages.first().icon, MsgIcon::Exclamation);
    QCOMPARE(prompt.messages.first().buttons, MsgButtons::Ok);
    QCOMPARE(VisibleTopLevelWindows(), windowsBefore);
}

QTEST_MAIN(TestStartUp)
#include "tst_StartUp.moc"
