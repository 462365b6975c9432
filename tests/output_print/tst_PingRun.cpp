// A real Ping and Tracert of 127.0.0.1 written to a file by the tool itself,
// and the starts that must fail without running anything.
#include "analyzer/output/PingCommand.h"
#include "analyzer/output/PingProcess.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quilvo;

namespace {

// A file that cannot be opened reads as empty, so a caller can poll before the tool has written
// anything.
QString Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

} // namespace

class tst_PingRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writesIntoTheFile_data();
    void writesIntoTheFile();
    void unwritableFileStartsNothing();
    void missingProgramIsReported();

private:
    // Shared by all slots of the run and deleted with its contents when the test object goes.
    QTemporaryDir m_dir;
};

void tst_PingRun::initTestCase()
{
    // A skip in initTestCase skips the other slots too, so none of them has to check the system
    // again.
    if (CurrentOs() != TargetOs::Linux)
        QSKIP("the real run covers the Linux tools; the Windows command lines are checked as text");
    QVERIFY(m_dir.isValid());
}

void tst_PingRun::writesIntoTheFile_data()
{
    QTest::addColumn<PingMode>("mode");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("lastLine"); // what the tool writes once it is done
    QTest::newRow("ping") << PingMode::Ping << "ping" << "packets transmitted";
    // The loopback is a single hop away, so the line for hop 1 is the last one traceroute writes.
    QTest::newRow("tracert") << PingMode::Tracert << "traceroute" << " 1 ";
}

void tst_PingRun::writesIntoTheFile()
{
    QFETCH(PingMode, mode);
    QFETCH(QString, tool);
    QFETCH(QString, lastLine);
    // The tracert row needs traceroute itself; having just tracepath does not count.
    if (FindExecutable(tool).isEmpty())
        QSKIP(qPrintable(tool + QStringLiteral(" is not installed (scripts/setup.sh installs it)")));

    // The directory's blank must reach the tool as part of one argument.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("with blank")));
    const QString output = m_dir.filePath(QStringLiteral("with blank/") + tool + QStringLiteral(".txt"));
    const PingRequest request{mode, QStringLiteral("127.0.0.1"), NameLookup::NumericOnly, output};
    const PingPlan plan = PlanPing(request, TargetOs::Linux, QString(), QString(), FindExecutable);
    QVERIFY2(plan.launch, qPrintable(plan.problem));
    // StartPing answers with an empty string on success and with the failure's text otherwise.
    QCOMPARE(StartPing(*plan.launch), QString());

    // Four echo requests to the loopback take about three seconds.
    QTRY_VERIFY_WITH_TIMEOUT(Contents(output).contains(lastLine) || Contents(output).contains("not permitted"), 20000);
    // The wait ends on a finished run or on a refusal, so the text is read again to tell them
    // apart.
    const QString text = Contents(output);
    if (text.contains(QStringLiteral("not permitted")))
        QSKIP(qPrintable(tool + QStringLiteral(" may not send packets in this container: ") + text.trimmed()));
    QVERIFY2(text.contains(QStringLiteral("127.0.0.1")), qPrintable(text));
}

void tst_PingRun::unwritableFileStartsNothing()
{
    // The launch is built by hand with a harmless program, which leaves the missing directory as
    // the cause of the failure.
    PingLaunch launch;
    launch.program = QStringLiteral("/bin/true");
    launch.outputFile = m_dir.filePath(QStringLiteral("missing directory/out.txt"));
    const QString failure = StartPing(launch);
    QVERIFY2(failure.contains(launch.outputFile), qPrintable(failure));
    QVERIFY(!QFile::exists(launch.outputFile));
}

void tst_PingRun::missingProgramIsReported()
{
    PingLaunch launch;
    launch.program = m_dir.filePath(QStringLiteral("no-such-tool"));
    // The directory of this file exists, so here the program is what fails, and the message must
    // name it.
    launch.outputFile = m_dir.filePath(QStringLiteral("missing-tool.txt"));
    const QString failure = StartPing(launch);
    QVERIFY2(failure.contains(launch.program), qPrintable(failure));
}

QTEST_GUILESS_MAIN(tst_PingRun)
#include "tst_PingRun.moc"
