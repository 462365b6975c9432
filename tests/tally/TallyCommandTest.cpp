/*
 * Runs the tally command of the command line tool on generated databases and checks its output,
 * error text and exit code. Expected results are either fixed CSV for a small known file or, for
 * random data, the grid that the tally functions give when called directly. The last two tests
 * start the sqlite3 shell as a second process that locks the file, so that program has to be
 * installed. All runs share one temporary environment, including its stored settings.
 */
#include "TallyFixture.h"
#include "analyzer/logdb/CsvField.h"
#include "analyzer/tally/CrossTally.h"
#include "analyzer/tally/TallyGrid.h"
#include "analyzer/tally/TallySource.h"
#include "common/SettingsStore.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include <QProcess>
#include <QtTest>

using namespace quilvo;
using quilvo::test::CliResult;

namespace {

// The CSV of a grid as the window shows it.
QByteArray GridCsv(const TallyGrid &grid)
{
    std::string out;
    // Row -1 stands for the heading line, so a grid without rows still gives one line.
    for (int row = -1; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            if (column > 0)
                out.push_back(',');
            AppendCsvField(out, (row < 0 ? grid.headerText(column) : grid.cellText(row, column)).toStdString());
        }
        out.append("\r\n");
    }
    return QByteArray::fromStdString(out);
}

} // namespace

class TallyCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void gridsEqualTheCore();
    void clientUrlCsv();
    void defaultTimeUnit();
    void chartLines();
    void filters_data();
    void filters();
    void refusals_data();
    void refusals();
    void storedPrivatePatternsAreTheDefault();
    void waitsBesideAWriter();
    void writerHeldPastTheWaitInItsOwnWords();

private:
    CliResult run(const QStringList &args);

    test::TestEnvironment env;
    QString small;
    QString random;
};

CliResult TallyCommandTest::run(const QStringList &args)
{
    // The environment goes along with each run, so that settings stored by a test in this process
    // are the ones the command finds.
    return test::RunCli(QStringList{QStringLiteral("tally")} + args, &env);
}

void TallyCommandTest::initTestCase()
{
    small = env.dir() + QStringLiteral("small.mdb");
    random = env.dir() + QStringLiteral("random.mdb");
    test::MakeSmallFixture(small);
    test::MakeRandomFixture(random, 2000, 3);
}

void TallyCommandTest::gridsEqualTheCore()
{
    TallySource source(random);
    const CliResult url = run({QStringLiteral("url"), random});
    // The error text is compared before the output, so a failed run shows its message and not just
    // a missing grid.
    QCOMPARE(url.err, QByteArray());
    QCOMPARE(url.out, GridCsv(TallyGrid(RunUrlTally(source, {}))));
    const CliResult cross = run({QStringLiteral("client-url"), random});
    QCOMPARE(cross.out, GridCsv(TallyGrid(RunClientUrlTally(source, {}))));
    const CliResult months =
        run({QStringLiteral("url-time"), random, QStringLiteral("--unit"), QStringLiteral("month")});
    QCOMPARE(months.out, GridCsv(TallyGrid(RunUrlTimeTally(source, {}, TimeUnit::Month))));
    QCOMPARE(months.exitCode, 0);
}

void TallyCommandTest::clientUrlCsv()
{
    const CliResult result = run({QStringLiteral("client-url"), small});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,ｱｸｾｽ集計,/a.gif,/b.html,/Index.htm\r\n"
                                    "10.0.0.2,3,1,,2\r\n"
                                    "192.168.0.5,2,,1,1\r\n"
                                    "9.1.1.1,2,1,,1\r\n"));
}

void TallyCommandTest::defaultTimeUnit()
{
    // The small data spans ten days: one column per date. Two years: per year.
    const CliResult small10 = run({QStringLiteral("url-time"), small});
    // Only dates that have records get a column, so the ten days give four.
    QVERIFY(small10.out.startsWith("対象URL,ｱｸｾｽ集計,2024/01/06,2024/01/07,2024/01/08,2024/01/15\r\n"));
    const CliResult years = run({QStringLiteral("url-time"), random});
    QVERIFY2(years.out.startsWith("対象URL,ｱｸｾｽ集計,2023,2024"), years.out.left(80).constData());
}

void TallyCommandTest::chartLines()
{
    const CliResult totals = run({QStringLiteral("weekday-hour"), small});
    QCOMPARE(totals.exitCode, 0);
    const QList<QByteArray> lines = totals.out.split('\n');
    // One heading and seven weekdays, a separator, another heading and 24 hours make the 34 lines.
    // Monday is at index 2 because Sunday comes first, and the hour from 8 is at 10 + 8 = 18.
    // Splitting at the line feed leaves the carriage return on each piece.
    QCOMPARE(lines.size(), 35); // 34 lines and the empty rest after the last line end
    QCOMPARE(lines[0], QByteArray("曜日,ｱｸｾｽ数\r"));
    QCOMPARE(lines[2], QByteArray("月,3\r"));
    QCOMPARE(lines[8], QByteArray(",\r"));
    QCOMPARE(lines[9], QByteArray("時間帯,ｱｸｾｽ数\r"));
    QCOMPARE(lines[18], QByteArray("8～9,2\r"));
    const CliResult averages = run({QStringLiteral("weekday-hour"), small, QStringLiteral("--average")});
    const QList<QByteArray> average = averages.out.split('\n');
    QCOMPARE(average[2], QByteArray("月,1.5\r"));    // three on two Mondays
    QCOMPARE(average[10], QByteArray("0～1,0.3\r")); // one in four days, rounded half up
}

// The arguments leave out the database path, which filters() puts in after the tally's name.
void TallyCommandTest::filters_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("errors view") << QStringList{"url", "--view", "errors"}
                                 << QByteArray("対象URL,ｱｸｾｽ数\r\n/index.htm,1\r\n");
    QTest::newRow("ok only, home pages") << QStringList{"client-url", "--ok-only",  "--target",
                                                        "home",       "--home-ext", "html"}
                                         << QByteArray("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,ｱｸｾｽ集計,/b.html\r\n192.168.0.5,1,1\r\n");
    QTest::newRow("private view") << QStringList{"client-url",    "--view",   "private",  "--private",
                                                 "192.168.*,9.*", "--target", "url:*.htm"}
                                  << QByteArray(
                                         "ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,ｱｸｾｽ集計,/index.htm\r\n192.168.0.5,1,1\r\n9.1.1.1,1,1\r\n");
    QTest::newRow("address view, default documents")
        << QStringList{"url", "--view", "address:NOT 10.*", "--target", "default", "--default-docs", "x.htm,index.htm"}
        << QByteArray("対象URL,ｱｸｾｽ数\r\n/index.htm,2\r\n");
    // Weekday 2 is Monday, counting from Sunday as 1. The period holds two Mondays, the 8th and
    // the 15th, and the three records found are all the Monday records that chartLines counts, so
    // the last day of the period is included.
    QTest::newRow("period and Mondays")
        << QStringList{"url-time", "--period", "2024-01-07..2024-01-15", "--weekdays", "2", "--unit", "hour"}
        << QByteArray("対象URL,ｱｸｾｽ集計,8,9\r\n/a.gif,1,,1\r\n/b.html,1,1,\r\n/index.htm,1,1,\r\n");
    // A grid accepts the empty URL and gives its heading alone, while the weekday-hour tally
    // refuses it, as the first row of refusals_data shows.
    QTest::newRow("empty specified URL in a grid")
        << QStringList{"url", "--target", "url:"} << QByteArray("対象URL,ｱｸｾｽ数\r\n");
}

void TallyCommandTest::filters()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, out);
    args.insert(1, small);
    const CliResult result = run(args);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, out);
}

// Exit code 1 is for a well-formed command that cannot be carried out, 2 for a command line that
// is itself wrong. DB stands for the path of the small fixture.
void TallyCommandTest::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // The two blanks after the colon still count as no URL.
    QTest::newRow("empty specified URL") << QStringList{"weekday-hour", "DB", "--target", "url:  "} << 1
                                         << "指定URLが未入力です。";
    QTest::newRow("no private pattern") << QStringList{"url", "DB", "--view", "private", "--private", ""} << 1
                                        << "ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽが未指定です。";
    QTest::newRow("missing file") << QStringList{"url", "absent.mdb"} << 1 << "absent.mdb: no such file";
    QTest::newRow("unknown tally") << QStringList{"hosts", "DB"} << 2 << "expected a tally";
    QTest::newRow("bad unit") << QStringList{"url-time", "DB", "--unit", "week"} << 2 << "unknown time unit 'week'";
    QTest::newRow("weekdays alone") << QStringList{"url", "DB", "--weekdays", "1"} << 2 << "--weekdays needs --period";
    QTest::newRow("bad period") << QStringList{"url", "DB", "--period", "2024-01-09..2024-01-08"} << 2
                                << "--period wants";
}

void TallyCommandTest::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // This replaces DB anywhere inside an argument, with letter case respected: absent.mdb stays
    // as it is, but a new argument containing DB in capitals would be changed.
    args.replaceInStrings(QStringLiteral("DB"), small);
    const CliResult result = run(args);
    QCOMPARE(result.exitCode, exitCode);
    // Only part of the message is required, whereas the output must be entirely empty.
    QVERIFY2(QString::fromUtf8(result.err).contains(message), result.err.constData());
    QCOMPARE(result.out, QByteArray());
}

// The private view without --private uses the patterns the display options
// stored, as the analyzer's own private view does.
void TallyCommandTest::storedPrivatePatternsAreTheDefault()
{
    const QString section = QStringLiteral("PrivateIP");
    SettingsStore store(kAnalyzerApplication);
    {
        // The block ends the batch before the command runs and looks for the patterns.
        const SettingsBatch batch(store);
        // The first pattern is stored empty and a later one filled; the result must equal that of
        // 9.* alone, so a blank entry adds nothing.
        store.Write(section, QStringLiteral("IP0"), QString());
        store.Write(section, QStringLiteral("IP4"), QStringLiteral("9.*"));
    }
    const CliResult stored = run({QStringLiteral("url"), small, QStringLiteral("--view"), QStringLiteral("private")});
    const CliResult given = run({QStringLiteral("url"), small, QStringLiteral("--view"), QStringLiteral("private"),
                                 QStringLiteral("--private"), QStringLiteral("9.*")});
    // The patterns are removed before the first check, because a failing check returns at once and
    // would leave them to later tests. The third run needs them gone as well, to show the built-in
    // default.
    store.Delete(section);
    store.Sync();
    const CliResult standard = run({QStringLiteral("url"), small, QStringLiteral("--view"), QStringLiteral("private")});
    QCOMPARE(stored.exitCode, 0);
    QCOMPARE(stored.out, given.out);
    QCOMPARE(standard.exitCode, 0);
    QVERIFY2(stored.out != standard.out, stored.out.constData()); // 9.* and 192.168.* see other records
    QVERIFY(QString::fromUtf8(run({QStringLiteral("--help")}).out).contains(QStringLiteral("表示ｵﾌﾟｼｮﾝ")));
    const CliResult overview = test::RunCli({QStringLiteral("--help")}, &env);
    QVERIFY(overview.out.contains("private address patterns"));
}

// Beside another process that takes its write lock for a moment again and
// again, the tally waits as a reader does and counts one state of the file:
// the first rows and whole copies of the few the writer copies.
void TallyCommandTest::waitsBesideAWriter()
{
    const QString path = env.dir() + QStringLiteral("written.mdb");
    constexpr qint64 kRows = 20000;
    constexpr qint64 kCopied = 10;
    test::MakeRandomFixture(path, int(kRows), 8);
    // The writer meets the readers' locks too, and waits up to 20 seconds for them before giving
    // up.
    QByteArray script = ".timeout 20000\n";
    // Forty rounds of two pauses keep the writer busy for at least four seconds. The copy takes
    // the same first ten rows each time, so each commit adds exactly ten and the file ends at
    // 20,400 rows.
    for (int i = 0; i < 40; ++i)
        script += "BEGIN EXCLUSIVE;\nINSERT INTO WWW SELECT * FROM WWW WHERE rowid <= " + QByteArray::number(kCopied) +
                  ";\n.shell sleep 0.05\nCOMMIT;\n.shell sleep 0.05\n";
    const QString scriptPath = env.dir() + QStringLiteral("writer.sql");
    QFile scriptFile(scriptPath);
    QVERIFY(scriptFile.open(QIODevice::WriteOnly) && scriptFile.write(script) == script.size());
    scriptFile.close();
    QProcess writer;
    writer.setStandardInputFile(scriptPath);
    writer.start(QStringLiteral("sqlite3"), {path});
    QVERIFY(writer.waitForStarted(5000));
    int runs = 0;
    // Ends after eight runs or as soon as the writer is done, whichever comes first.
    while (writer.state() != QProcess::NotRunning && runs < 8) {
        const CliResult url = run({QStringLiteral("url"), path});
        ++runs;
        QVERIFY2(url.exitCode == 0, url.err.constData());
        QCOMPARE(url.err, QByteArray());
        qint64 total = 0;
        const QList<QByteArray> lines = url.out.trimmed().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            total += lines[i].trimmed().split(',').last().toLongLong();
        // A total of 20,030 means three whole commits were seen; 20,034 would mean part of one.
        QVERIFY2(total >= kRows && (total - kRows) % kCopied == 0, qPrintable(QString::number(total)));
    }
    QVERIFY(writer.waitForFinished(30000));
    // With a single run the tally might have met no lock at all.
    QVERIFY(runs > 1);
}

// A writer that holds its lock longer than a reader waits: the tally gives up
// after the wait and says so as the command line does, without the windows'
// Japanese words.
void TallyCommandTest::writerHeldPastTheWaitInItsOwnWords()
{
    const QString path = env.dir() + QStringLiteral("held.mdb");
    test::MakeRandomFixture(path, 500, 6);
    QProcess writer;
    writer.start(QStringLiteral("sqlite3"), {path});
    QVERIFY(writer.waitForStarted(5000));
    // The shell prints held only after the insert, so once that word arrives the exclusive lock is
    // certainly taken. It is then kept for four seconds, which must stay longer than a reader's
    // wait.
    writer.write("BEGIN EXCLUSIVE;\nINSERT INTO WWW SELECT * FROM WWW WHERE rowid = 1;\nSELECT 'held';\n"
                 ".shell sleep 4\nCOMMIT;\n");
    // The end of input lets the shell exit by itself after the COMMIT.
    writer.closeWriteChannel();
    QVERIFY(writer.waitForReadyRead(5000));
    QCOMPARE(writer.readAllStandardOutput(), QByteArray("held\n"));
    const CliResult url = run({QStringLiteral("url"), path});
    QCOMPARE(url.exitCode, 1);
    QCOMPARE(url.out, QByteArray());
    const QString err = QString::fromUtf8(url.err);
    QVERIFY2(err.startsWith(QStringLiteral("quilvo-cli tally: in use by another process: ")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("database is locked")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("ﾌｧｲﾙ")), qPrintable(err));
    // Destroying a QProcess that is still running kills it, so the writer is given time to finish.
    QVERIFY(writer.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TallyCommandTest)
#include "TallyCommandTest.moc"
