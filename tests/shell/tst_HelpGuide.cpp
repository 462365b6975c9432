// The operation guide command: the document beside the program or where the
// install puts it, or the offer to download it; a box when no program opens
// it. The opener only records; nothing is really opened.
#include "analyzer/shell/HelpGuide.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace quilvo;
using namespace quilvo::test;

namespace {
// The expected question in guide() spells this address out again, so the two must change together.
const QString kAddress = QStringLiteral("https://guide.example.org/quilvo/");

// Creates an empty file, along with its folders. A failed QVERIFY here returns from this helper
// only: the failure is recorded, but the calling test carries on.
void Touch(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

// Each row sets up which guide files exist, how the opener fares and how the question is answered,
// then calls OpenGuide once. The targets the opener recorded and the messages the prompt recorded
// are compared with what the row predicts.
class TestHelpGuide : public QObject {
    Q_OBJECT
private slots:
    void guide_data();
    void guide();
};

void TestHelpGuide::guide_data()
{
    QTest::addColumn<QStringList>("present"); // "beside", "installed"
    QTest::addColumn<bool>("openerSucceeds");
    // 0 in the rows that expect no question.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("opened"); // "beside", "installed", "address" or empty
    const QStringList beside{QStringLiteral("beside")};
    const QStringList installed{QStringLiteral("installed")};
    QTest::newRow("beside: opened without a question") << beside << true << 0 << false << "beside";
    // The opener is still called with the file, so a target is expected as well as the failure
    // message.
    QTest::newRow("beside, no viewer: said") << beside << false << 0 << false << "beside";
    QTest::newRow("installed layout: opened without a question") << installed << true << 0 << false << "installed";
    QTest::newRow("both: the one beside wins") << (beside + installed) << true << 0 << false << "beside";
    QTest::newRow("absent, No: nothing opens") << QStringList() << true << int(MsgResult::No) << true << "";
    QTest::newRow("absent, Yes: the address opens") << QStringList() << true << int(MsgResult::Yes) << true << "address";
    QTest::newRow("absent, Yes, no browser: said")
        << QStringList() << false << int(MsgResult::Yes) << true << "address";
}

void TestHelpGuide::guide()
{
    QFETCH(QStringList, present);
    QFETCH(bool, openerSucceeds);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, opened);
    TestEnvironment env;
    ScriptedPrompt prompt;
    // Queued in every row, even where no question is expected.
    prompt.messageAnswers.enqueue(answer);
    // The installed layout under a prefix, as cmake --install lays it out.
    const QString appDir = env.dir() + QStringLiteral(QUILVO_INSTALL_BINDIR "/");
    const QMap<QString, QString> guides{
        {QStringLiteral("beside"), appDir + QStringLiteral("quilvo.pdf")},
        {QStringLiteral("installed"), env.dir() + QStringLiteral(QUILVO_GUIDE_INSTALL_DIR "/quilvo.pdf")},
    };
    // Made in every row, so the program's folder exists even when no guide does.
    QVERIFY(QDir().mkpath(appDir));
    for (const QString &place : present)
        Touch(guides[place]);
    QStringList targets;
    // The target is noted before the result is given, so failed attempts are recorded too.
    OpenGuide(appDir, kAddress, [&](const QString &target) {
        targets.append(target);
        return openerSucceeds;
    });

    QStringList expectedTargets;
    // The keys of guides double as the labels in the opened column. "address" and the empty string
    // are not keys and fall through.
    if (guides.contains(opened))
        expectedTargets.append(guides[opened]);
    else if (opened == QLatin1String("address"))
        expectedTargets.append(kAddress);
    QCOMPARE(targets, expectedTargets);
    const bool failureSaid = !openerSucceeds && !expectedTargets.isEmpty();
    // With no guide, the answer Yes and a failing opener, this is 1 + 1 = 2: the question comes
    // first and the failure last, which is why first() and last() are used below.
    QCOMPARE(prompt.messages.size(), (asked ? 1 : 0) + (failureSaid ? 1 : 0));
    if (failureSaid) {
        const AskedMessage &message = prompt.messages.last();
        QCOMPARE(message.title, QStringLiteral("ｴﾗｰ"));
        QCOMPARE(message.text, expectedTargets.first() +
                                   QStringLiteral("\r\nを開けませんでした。開くためのﾌﾟﾛｸﾞﾗﾑが見つかりません。"));
        QCOMPARE(message.icon, MsgIcon::Stop);
    }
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

// No widgets are created, as the prompt is scripted and the opener is a lambda, so an application
// without a GUI is enough.
QTEST_GUILESS_MAIN(TestHelpGuide)
#include "tst_HelpGuide.moc"
