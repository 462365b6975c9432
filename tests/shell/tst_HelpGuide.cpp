// The operation guide command: the document beside the program, or the offer
// to download it. The opener only records; nothing is really opened.
#include "analyzer/shell/HelpGuide.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>

using namespace quilvo;
using namespace quilvo::test;

namespace {
const QString kAddress = QStringLiteral("https://guide.example.org/quilvo/");
} // namespace

class TestHelpGuide : public QObject {
    Q_OBJECT
private slots:
    void guide_data();
    void guide();
};

void TestHelpGuide::guide_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("openerSucceeds");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("opened"); // "guide", "address" or empty
    QTest::newRow("present: opened without a question") << true << true << 0 << false << "guide";
    QTest::newRow("present, viewer fails: ignored") << true << false << 0 << false << "guide";
    QTest::newRow("absent, No: nothing opens") << false << true << int(MsgResult::No) << true << "";
    QTest::newRow("absent, Yes: the address opens") << false << true << int(MsgResult::Yes) << true << "address";
    QTest::newRow("absent, Yes, browser fails: ignored") << false << false << int(MsgResult::Yes) << true << "address";
}

void TestHelpGuide::guide()
{
    QFETCH(bool, present);
    QFETCH(bool, openerSucceeds);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, opened);
    TestEnvironment env;
    ScriptedPrompt prompt;
    prompt.messageAnswers.enqueue(answer);
    const QString guidePath = env.dir() + QStringLiteral("quilvo.pdf");
    if (present) {
        QFile file(guidePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QStringList targets;
    OpenGuide(env.dir(), kAddress, [&](const QString &target) {
        targets.append(target);
        return openerSucceeds;
    });

    QStringList expectedTargets;
    if (opened == QLatin1String("guide"))
        expectedTargets.append(guidePath);
    else if (opened == QLatin1String("address"))
        expectedTargets.append(kAddress);
    QCOMPARE(targets, expectedTargets);
    QCOMPARE(prompt.messages.size(), asked ? 1 : 0);
    if (asked) {
        const AskedMessage &message = prompt.messages.first();
        QCOMPARE(message.title, QStringLiteral("ｴﾗｰ"));
        QCOMPARE(message.text,
                 QStringLiteral("ﾍﾙﾌﾟﾌｧｲﾙ（quilvo.pdf）が見つかりません。\r\n\r\n"
                                "https://guide.example.org/quilvo/ からﾀﾞｳﾝﾛｰﾄﾞできます。接続しますか？"));
        QCOMPARE(message.icon, MsgIcon::Question);
        QCOMPARE(message.buttons, MsgButtons::YesNo);
    }
}

QTEST_GUILESS_MAIN(TestHelpGuide)
#include "tst_HelpGuide.moc"
