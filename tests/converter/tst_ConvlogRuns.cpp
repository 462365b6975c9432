// Every conversion path end to end, through ShellWait, against a stand-in convlog.exe.
#include "StandInConvlog.h"
#include "converter/ConversionTimer.h"
#include "converter/ConvlogCommand.h"
#include "converter/ManualConversion.h"
#include "support/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quilvo;

// Launches conversions as real child processes and compares the arguments, the order and the
// outcome they leave behind. Tests that need a program place a StandInConvlog in
// setup().exeLocate, a directory init() has just emptied, and read runs() or events() back;
// leaving it out is how a missing program is tested. Manual conversions take their inputs from
// ManualInputs() and run one by one, while daily ones go through a ConversionTimer whose clock is
// a local variable and whose tick() is called by hand.
class ConvlogRunsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void eachType_data();
    void eachType();
    void allFilesOfATypeAsOnePattern();
    void selectedFilesOneAfterAnother();
    void refusedManualRuns();
    void dailyConversionOnFirstJanuary();
    void dailyConversionFindsTheLogInAnyCase_data();
    void dailyConversionFindsTheLogInAnyCase();
    void timersRunWhileWaiting();
    void missingConvlogReportedOnce();
    void startWithoutWaiting();

private:
    // The directory names used with this contain blanks, so every path also shows that it reaches
    // the program as one argument.
    QString dir(const QString &name) const { return QDir::toNativeSeparators(m_root.filePath(name)); }
    // The second value is the time offset that appears in the IIS3 switches as "ncsa:+0900".
    ConvlogSetup setup() const { return {dir(QStringLiteral("iis tools")), QStringLiteral("+0900")}; }

    QTemporaryDir m_root;
};

void ConvlogRunsTest::init()
{
    for (const char *name : {"iis tools", "my logs", "conv out"}) {
        QDir(m_root.filePath(QString::fromLatin1(name))).removeRecursively();
        QVERIFY(QDir(m_root.path()).mkdir(QString::fromLatin1(name)));
    }
}

// The expected switches are one string that eachType() splits at blanks, so no single switch may
// contain one. Version 0 has types 0 to 5 and version 1 has types 0 to 6.
void ConvlogRunsTest::eachType_data()
{
    QTest::addColumn<int>("verType");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("switches");
    QTest::newRow("iis3 0") << 0 << 0 << "-t none -nm:20000";
    QTest::newRow("iis3 1") << 0 << 1 << "-t none -dm:20000";
    QTest::newRow("iis3 2") << 0 << 2 << "-t ncsa:+0900 -nm:20000";
    QTest::newRow("iis3 3") << 0 << 3 << "-t ncsa:+0900";
    QTest::newRow("iis3 4") << 0 << 4 << "-t emwac -nm:20000";
    QTest::newRow("iis3 5") << 0 << 5 << "-t emwac";
    QTest::newRow("iis4 0") << 1 << 0 << "-ii -d -t none";
    QTest::newRow("iis4 1") << 1 << 1 << "-in -d -t none";
    QTest::newRow("iis4 2") << 1 << 2 << "-ii -d -l1 -t ncsa";
    QTest::newRow("iis4 3") << 1 << 3 << "-ii -l1 -t ncsa";
    QTest::newRow("iis4 4") << 1 << 4 << "-ie -d -t ncsa";
    QTest::newRow("iis4 5") << 1 << 5 << "-ie -t ncsa";
    QTest::newRow("iis4 6") << 1 << 6 << "-ie -d -t none";
}

void ConvlogRunsTest::eachType()
{
    QFETCH(int, verType);
    QFETCH(int, type);
    QFETCH(QString, switches);
    const test::StandInConvlog convlog(setup().exeLocate);
    const QString input = dir(QStringLiteral("my logs/in030415.log"));
    const ShellOutcome outcome = verType == 1 ? RunConvlogIis4(setup(), type, dir(QStringLiteral("conv out")), input)
                                              : RunConvlogIis3(setup(), type, dir(QStringLiteral("conv out")), input);
    // Ended means the script has finished, so its record is complete when it is read next.
    QCOMPARE(outcome, ShellOutcome::Ended);
    // Comparing the whole list proves a single run and the order of its arguments: the switches,
    // then -o with the output directory, then the input. Row "iis4 3" gives -ii -l1 -t ncsa -o,
    // the "conv out" path and the log's path.
    QCOMPARE(convlog.runs(), (QList<QStringList>{switches.split(QLatin1Char(' ')) +
                                                 QStringList{"-o", dir(QStringLiteral("conv out")), input}}));
}

void ConvlogRunsTest::allFilesOfATypeAsOnePattern()
{
    const test::StandInConvlog convlog(setup().exeLocate);
    // A file that matches the pattern has to exist, or an expansion of ex*.log on the way to the
    // program would go unnoticed.
    QFile existing(m_root.filePath(QStringLiteral("my logs/ex030414.log")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    const std::optional<QStringList> inputs =
        ManualInputs(dir(QStringLiteral("my logs")), ManualScope::All, ManualFileType::Extended, {});
    QVERIFY(inputs);
    QCOMPARE(RunManualConversion(VerType::Iis4, setup(), 5, dir(QStringLiteral("conv out")), *inputs), 1);
    // convlog.exe gets the pattern itself, not the files it matches.
    QCOMPARE(convlog.runs(), (QList<QStringList>{{"-ie", "-t", "ncsa", "-o", dir(QStringLiteral("conv out")),
                                                  dir(QStringLiteral("my logs/ex*.log"))}}));
}

void ConvlogRunsTest::selectedFilesOneAfterAnother()
{
    // The 0.2 seconds make an overlap visible: runs started together would record "begin", "begin"
    // instead of "begin", "end".
    const test::StandInConvlog convlog(setup().exeLocate, 0.2);
    // The directory ends in a separator here, and the paths compared below must not contain a
    // second one.
    const QString logs = dir(QStringLiteral("my logs")) + QDir::separator();
    const std::optional<QStringList> inputs =
        ManualInputs(logs, ManualScope::Selected, ManualFileType::Standard,
                     {QStringLiteral("in030416.log"), QStringLiteral("in030414.log"), QStringLiteral("in 030415.log")});
    QVERIFY(inputs);
    QCOMPARE(RunManualConversion(VerType::Iis3, setup(), 3, dir(QStringLiteral("conv out")), *inputs), 3);
    const QList<QStringList> runs = convlog.runs();
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[0].last(), logs + QStringLiteral("in030416.log"));
    QCOMPARE(runs[1].last(), logs + QStringLiteral("in030414.log"));
    QCOMPARE(runs[2].last(), logs + QStringLiteral("in 030415.log"));
    QCOMPARE(convlog.events(), (QStringList{"begin", "end", "begin", "end", "begin", "end"}));
}

void ConvlogRunsTest::refusedManualRuns()
{
    test::ScriptedPrompt prompt;
    // A pattern for all files of every type is refused, and so is a selection without names. Both
    // give nullopt and one message each, in this order.
    QCOMPARE(ManualInputs(dir(QStringLiteral("my logs")), ManualScope::All, ManualFileType::AllFiles, {}), std::nullopt);
    QCOMPARE(ManualInputs(dir(QStringLiteral("my logs")), ManualScope::Selected, ManualFileType::Standard, {}),
             std::nullopt);
    QCOMPARE(prompt.messages.size(), 2);
    QCOMPARE(prompt.messages[0].title, QStringLiteral("実行不可"));
    QCOMPARE(prompt.messages[0].text, QStringLiteral("全ﾌｧｲﾙでは処理はできません"));
    QCOMPARE(prompt.messages[1].text, QStringLiteral("ﾌｧｲﾙが選択されていません"));
    QCOMPARE(prompt.messages[1].icon, MsgIcon::Information);
    // "全て" with another type is one pattern; "個別選択" keeps each name.
    QCOMPARE(ManualInputs(QStringLiteral("/d"), ManualScope::All, ManualFileType::AllLogs, {QStringLiteral("x")}),
             (std::optional<QStringList>{{QDir::toNativeSeparators(QStringLiteral("/d/*.log"))}}));
}

void ConvlogRunsTest::dailyConversionOnFirstJanuary()
{
    const test::StandInConvlog convlog(setup().exeLocate);
    QDateTime now(QDate(2004, 1, 1), QTime(2, 59, 59));
    // The clock reads now by reference, so changing the variable moves the timer's time without
    // waiting.
    ConversionTimer timer([&now] { return now; });
    DailyPlan plan;
    plan.convTime = QTime(3, 0);
    plan.convTyp = 5;
    plan.verType = VerType::Iis4;
    plan.logLocate = dir(QStringLiteral("my logs"));
    plan.convLocate = dir(QStringLiteral("conv out"));
    plan.setup = setup();
    timer.setPlan(plan);
    QSignalSpy finished(&timer, &ConversionTimer::conversionFinished);
    QSignalSpy nextDate(&timer, &ConversionTimer::nextDateDue);

    // At 2:59:59, one second early, nothing may run and the timer keeps checking every second.
    timer.tick();
    QCOMPARE(finished.size(), 0);
    QCOMPARE(timer.interval(), 1000);
    now = now.addSecs(1);
    timer.tick();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][1].value<ShellOutcome>(), ShellOutcome::Ended);
    // After converting, the next check is a minute away, so it falls outside the second that
    // started this run.
    QCOMPARE(timer.interval(), 60000);
    // The log wanted is the previous day's: 1 January 2004 gives 31 December 2003, hence 031231,
    // crossing month and year. The directory is empty, so the name keeps its upper-case EX.
    QCOMPARE(convlog.runs(), (QList<QStringList>{{"-ie", "-t", "ncsa", "-o", plan.convLocate,
                                                  dir(QStringLiteral("my logs/EX031231.log"))}}));
    // At 3:01:00 the timer announces the next date and returns to checking every second, without a
    // second run.
    now = now.addSecs(60);
    timer.tick();
    QCOMPARE(nextDate.size(), 1);
    QCOMPARE(timer.interval(), 1000);
    QCOMPARE(convlog.runs().size(), 1);
}

void ConvlogRunsTest::dailyConversionFindsTheLogInAnyCase_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("converted");
    QTest::newRow("lower case") << QStringList{"ex261217.log"} << "ex261217.log";
    // The upper-case E sorts before the lower-case e, so Ex261217.LOG comes first. Both files must
    // exist side by side, which takes a case-sensitive file system.
    QTest::newRow("two variants: first in name order") << QStringList{"ex261217.log", "Ex261217.LOG"} << "Ex261217.LOG";
    QTest::newRow("the asked-for name beside another") << QStringList{"ex261217.log", "EX261217.log"} << "EX261217.log";
    // ex2612170.log has one digit too many, so a match on the beginning of the name is not enough.
    // Without a match the asked-for name is passed on although no such file exists.
    QTest::newRow("only other days: the asked-for name")
        << QStringList{"ex261216.log", "ex2612170.log"} << "EX261217.log";
    QTest::newRow("a directory of that name is no log") << QStringList{"ex261217.log/"} << "EX261217.log";
}

void ConvlogRunsTest::dailyConversionFindsTheLogInAnyCase()
{
    QFETCH(QStringList, present);
    QFETCH(QString, converted);
    const test::StandInConvlog convlog(setup().exeLocate);
    const QString logs = dir(QStringLiteral("my logs/W3SVC1"));
    QVERIFY(QDir().mkpath(logs));
    for (const QString &name : present) {
        // A trailing slash in the row marks a directory to create instead of a file; the slash is
        // cut off first.
        if (name.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(logs).mkdir(name.chopped(1)));
            continue;
        }
        QFile file(QDir(logs).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The clock stands exactly at convTime, so the first tick converts. 18 December 2026 asks for
    // the log of the 17th, 261217.
    const QDateTime now(QDate(2026, 12, 18), QTime(3, 0));
    ConversionTimer timer([&now] { return now; });
    DailyPlan plan;
    plan.convTime = QTime(3, 0);
    plan.convTyp = 5;
    plan.verType = VerType::Iis4;
    plan.logLocate = logs;
    plan.convLocate = dir(QStringLiteral("conv out"));
    plan.setup = setup();
    timer.setPlan(plan);
    QSignalSpy started(&timer, &ConversionTimer::conversionStarted);
    timer.tick();
    const QString expected = QDir::toNativeSeparators(QDir(logs).filePath(converted));
    QCOMPARE(started.size(), 1);
    // The path announced by conversionStarted and the one given to the program below must be the
    // same.
    QCOMPARE(started[0][0].toString(), expected);
    QCOMPARE(convlog.runs(), (QList<QStringList>{{"-ie", "-t", "ncsa", "-o", plan.convLocate, expected}}));
}

void ConvlogRunsTest::timersRunWhileWaiting()
{
    const test::StandInConvlog convlog(setup().exeLocate, 0.5);
    int ticks = 0;
    QTimer other;
    connect(&other, &QTimer::timeout, this, [&ticks] { ++ticks; });
    other.start(20);
    QCOMPARE(RunConvlogIis4(setup(), 0, dir(QStringLiteral("conv out")), dir(QStringLiteral("my logs/in1.log"))),
             ShellOutcome::Ended);
    QCOMPARE(convlog.events(), (QStringList{"begin", "end"}));
    // A QTimer fires only from an event loop, so ticks prove that the wait keeps one running. Half
    // a second at 20 ms allows about 25; asking for 5 leaves room for a slow machine.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

void ConvlogRunsTest::missingConvlogReportedOnce()
{
    test::ScriptedPrompt prompt;
    const QStringList inputs{QStringLiteral("/a.log"), QStringLiteral("/b.log")};
    QCOMPARE(RunManualConversion(VerType::Iis4, setup(), 0, dir(QStringLiteral("conv out")), inputs), 1);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].title, QStringLiteral("convlog.exe 起動ｴﾗｰ"));
    QVERIFY(prompt.messages[0].text.contains(setup().exeLocate));
    // Type -1 has no command. Nothing is started and the message count stays at 1.
    QCOMPARE(RunConvlog(VerType::Iis4, setup(), -1, QStringLiteral("/o"), QStringLiteral("/i")), ShellOutcome::NotStarted);
    QCOMPARE(prompt.messages.size(), 1);
}

void ConvlogRunsTest::startWithoutWaiting()
{
    const test::StandInConvlog convlog(setup().exeLocate);
    ProcessCommand command = ConvlogCommand(VerType::Iis4, 1, setup(), QStringLiteral("/o"), QStringLiteral("/i"));
    // Started is returned without waiting for the script, so its record may still be incomplete;
    // QTRY_COMPARE therefore repeats the comparison until it holds or times out.
    QCOMPARE(ShellWait(command, WaitMode::NoWait), ShellOutcome::Started);
    QTRY_COMPARE(convlog.events(), (QStringList{"begin", "end"}));
    // The same command with an absent program shows that a failed start is noticed even without
    // waiting.
    command.program = dir(QStringLiteral("iis tools/absent.exe"));
    QCOMPARE(ShellWait(command, WaitMode::NoWait), ShellOutcome::NotStarted);
}

// The QCoreApplication made here provides the event handling that the timers, the waiting and
// QTRY_COMPARE depend on.
QTEST_GUILESS_MAIN(ConvlogRunsTest)
#include "tst_ConvlogRuns.moc"
