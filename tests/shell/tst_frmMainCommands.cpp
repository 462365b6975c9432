// The Help menu and the environment reset as the main window runs them. The
// window only records what it would open and that it would end.
#include "MainWindowFixture.h"
#include "analyzer/shell/AnalyzerProduct.h"
#include <QApplication>
#include <QLabel>
#include <QTimer>

using namespace quilvo;
using namespace quilvo::test;

// Each test function builds its own Fixture, and a function with a data table builds one per row,
// so prompts, stored settings and opened links never carry over.
class TestFrmMainCommands : public QObject {
    Q_OBJECT
private slots:
    void guide_data();
    void guide();
    void aboutLinkUsesTheShell();
    void environmentReset_data();
    void environmentReset();
};

void TestFrmMainCommands::guide_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("opensGuide");
    // With quilvo.pdf in AppDir the entry opens that file and asks nothing; without it, one
    // question comes first and Yes leads to the product's home page.
    QTest::newRow("guide beside the program") << true << true;
    QTest::newRow("no guide, Yes") << false << false;
}

void TestFrmMainCommands::guide()
{
    QFETCH(bool, present);
    QFETCH(bool, opensGuide);
    Fixture f;
    if (present)
        Touch(f.state.AppDir + QStringLiteral("quilvo.pdf"));
    // Queued in both rows, but used only when the guide is missing, since the other row expects no
    // message.
    f.prompt.messageAnswers.enqueue(MsgResult::Yes);
    auto window = f.Open();
    Entry(*window, QStringLiteral("mnuHelpSearch"))->trigger();
    const QString expected = opensGuide ? f.state.AppDir + QStringLiteral("quilvo.pdf") : AnalyzerProductInfo().homePage;
    QCOMPARE(window->shellOpened, QStringList{expected});
    QCOMPARE(f.prompt.messages.size(), present ? 0 : 1);
}

void TestFrmMainCommands::aboutLinkUsesTheShell()
{
    Fixture f;
    auto window = f.Open();
    QString caption;
    // The timer has to be armed before the trigger: the dialog is modal, so trigger() returns only
    // once it closes. The callback runs from the event loop while the dialog is up.
    QTimer::singleShot(0, window.get(), [&caption] {
        // If no modal dialog is open, caption stays empty and the comparison after the trigger
        // fails.
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            caption = dialog->windowTitle();
            QTest::mouseClick(dialog->findChild<QLabel *>(QStringLiteral("lbURL")), Qt::LeftButton);
            // Escape ends the dialog, which lets trigger() return.
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    Entry(*window, QStringLiteral("mnuHelpAbout"))->trigger();
    QCOMPARE(caption, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(window->shellOpened, QStringList{AnalyzerProductInfo().homePage});
}

void TestFrmMainCommands::environmentReset_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Cancel: the program goes on") << int(MsgResult::Cancel);
    QTest::newRow("OK: ends without the shutdown") << int(MsgResult::Ok);
}

void TestFrmMainCommands::environmentReset()
{
    QFETCH(int, answer);
    const bool reset = answer != MsgResult::Cancel;
    Fixture f;
    // These two entries and the working file below are what the reset has to leave alone,
    // whichever answer is given.
    f.store.Write(QStringLiteral("NotExt"), QStringLiteral("Typ"), QStringLiteral("gif,jpg"));
    f.store.Write(QStringLiteral("CSVList"), QStringLiteral("List0"), QStringLiteral("/data/a.csv"));
    const QString workingFile = f.state.TempDir + QLatin1String(kWorkingDbName);
    Touch(workingFile);
    auto window = f.Open();
    // The answer must be queued before the trigger, because the question is asked and answered
    // inside it.
    f.prompt.messageAnswers.enqueue(answer);
    Entry(*window, QStringLiteral("mnu_O_init"))->trigger();

    QCOMPARE(f.prompt.messages.size(), 1);
    // OK asks once for the program to end. The window stays visible all the same, because it only
    // counts the request.
    QCOMPARE(window->endCount, reset ? 1 : 0);
    QVERIFY(window->isVisible());
    // The shutdown would have stored the placement and the switches again.
    QCOMPARE(f.Stored(QStringLiteral("OpenFlg")), reset ? QString() : QStringLiteral("0"));
    // Closing the window stores WinState, so an empty value in both rows shows that neither answer
    // went through the normal close.
    QVERIFY(f.Stored(QStringLiteral("WinState")).isEmpty());
    QCOMPARE(f.store.Read(QStringLiteral("NotExt"), QStringLiteral("Typ")), QStringLiteral("gif,jpg"));
    QCOMPARE(f.store.Read(QStringLiteral("CSVList"), QStringLiteral("List0")), QStringLiteral("/data/a.csv"));
    QVERIFY(QFile::exists(workingFile));
}

QTEST_MAIN(TestFrmMainCommands)
#include "tst_frmMainCommands.moc"
