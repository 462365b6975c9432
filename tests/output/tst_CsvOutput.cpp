/*
 * Checks the CSV output from the rows to the finished file: the bytes, the questions on the way,
 * failures, the choice of the target and its history. The tests write real files into the
 * environment's folder and read them back, while the scripted prompt gives answers queued
 * beforehand and records the messages. The database is made once and shared; messages and answers
 * are emptied before each run of a test, so answers are queued inside the test. Synthetic rows and
 * a monitor that asks for one cancel replace the log and the Esc key where a long output is
 * needed.
 */
#include "OutputFixture.h"
#include "analyzer/browse/ListQuery.h"
#include "analyzer/browse/ViewQuery.h"
#include "analyzer/output/ChartCsvWriter.h"
#include "analyzer/output/CsvRowSource.h"
#include "analyzer/output/CsvTarget.h"
#include "analyzer/output/GridCsvWriter.h"
#include "analyzer/output/ListCsvSource.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/tally/TallyGrid.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/UrlTally.h"
#include "common/Cp932.h"
#include "common/ErrorReport.h"
#include "common/SettingsStore.h"
#include "support/CliRunner.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QFile>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace quilvo;

namespace {

// Replaces the queue, so answers left from an earlier step in the same test cannot slip in. They
// are used up in the order in which the questions come.
void Answer(test::ScriptedPrompt &prompt, std::initializer_list<int> answers)
{
    prompt.messageAnswers.clear();
    for (const int answer : answers)
        prompt.messageAnswers.enqueue(answer);
}

// A file that cannot be opened gives the same empty result as an empty file, so tests for a
// missing file ask QFile::exists instead.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Synthetic rows "r<i>,<text>", fast enough to run past the event interval many times.
class CountingSource : public CsvRowSource {
public:
    // The rows are made up as they are asked for, so millions of them cost no memory.
    explicit CountingSource(qint64 rows) : m_rows(rows) {}
    void rewind() override { m_next = 0; }
    QStringList headings() const override { return {QStringLiteral("番号"), QStringLiteral("ﾃｷｽﾄ")}; }
    qint64 rowCount() const override { return m_rows; }
    bool next(QStringList &texts) override
    {
        if (m_next >= m_rows)
            return false;
        // The number goes up as the row is made: the texts run from r0 to one below the row count,
        // and rewind() starts them at r0 again.
        texts = {QStringLiteral("r") + QString::number(m_next++), QStringLiteral("/some/longer/url/text.htm")};
        return true;
    }

private:
    qint64 m_rows;
    qint64 m_next = 0;
};

// Asks for a cancel at its first poll only.
class EscOnce : public CsvWriteMonitor {
public:
    // The count goes up before the comparison, so the first call returns true and later ones
    // false. lastDone keeps the number of rows reported at the latest call, for comparison with
    // the lines in the file.
    bool poll(qint64 done, qint64) override
    {
        ++polls;
        lastDone = done;
        return polls == 1;
    }
    // Counted rather than flagged, so that a test can ask for exactly one call, after a failed
    // output too.
    void finish() override { ++finished; }
    int polls = 0;
    int finished = 0;
    qint64 lastDone = 0;
};

// A file-size limit for the process while it lives; SIGXFSZ ignored, so a
// write past it fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so an object of this class should live just as long
    // as the write under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the old values leaves the hard limit alone. A process without privileges
        // may raise its soft limit back up to the hard one, but could not undo a lowered hard
        // limit.
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first and the signal handler second, so the signal stays ignored for
        // as long as the low limit is in force.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class tst_CsvOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listBytes_data();
    void listBytes();
    void formulaCellsKeepTheirText();
    void emptyListWritesNoFile();
    void escAnswered_data();
    void escAnswered();
    void completionOpensTheFile_data();
    void completionOpensTheFile();
    void chartLineCounts_data();
    void chartLineCounts();
    void writeFailureLeavesTargetAndIsReported();
    void readOnlyTargetIsRefused();
    void cliExportOnFullDisk();
    void csvExtension_data();
    void csvExtension();
    void targetPath_data();
    void targetPath();
    void historyRules_data();
    void historyRules();
    void historyStoredAndRead();
    void okChecks();

private:
    QString m_db;
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
};

void tst_CsvOutput::initTestCase()
{
    // env.dir() ends with a separator, so file names are simply appended to it throughout these
    // tests.
    m_db = env.dir() + QStringLiteral("out.mdb");
    test::MakeOutputFixture(m_db);
}

// QtTest calls this before each test function and before each row of a data table, so counts of
// messages start from zero.
void tst_CsvOutput::init()
{
    prompt.messages.clear();
    prompt.messageAnswers.clear();
}

void tst_CsvOutput::listBytes_data()
{
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<bool>("heading");
    QTest::addColumn<QString>("expected");
    // Newest record first. The byte count 1234 is written as shown in the list, with a thousands
    // comma, and therefore needs quotes. The line break stays inside its quotes, and the empty
    // parameter text leaves nothing after the last comma.
    const QString rows = QStringLiteral("10.0.0.3,2024/01/06 12:00:00,0,404 ｴﾗｰ,\"line\r\nbreak\"\r\n"
                                        "10.0.0.2,2024/01/06 11:00:00,\"1,234\",200 ｾｲｼﾞｮｳ,\r\n"
                                        "10.0.0.1,2024/01/06 10:00:00,5,200 ｾｲｼﾞｮｳ,\"a=1,b=2\"\r\n");
    QTest::newRow("hidden columns, heading")
        << QList<int>{0, 2, 3, 4, 7} << true
        << QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,接続日時,送信ﾊﾞｲﾄ,ｻｰﾋﾞｽ状態,ﾊﾟﾗﾒｰﾀ\r\n") + rows;
    QTest::newRow("hidden columns, no heading") << QList<int>{0, 2, 3, 4, 7} << false << rows;
    // The user name x"y is put in quotes with its own quote doubled; the "-" of the other two
    // records needs none.
    QTest::newRow("quote doubled") << QList<int>{1} << false << QStringLiteral("\"x\"\"y\"\r\n-\r\n-\r\n");
}

void tst_CsvOutput::listBytes()
{
    QFETCH(QList<int>, columns);
    QFETCH(bool, heading);
    QFETCH(QString, expected);
    const QString path = env.dir() + QStringLiteral("list.csv");
    TallySource db(m_db);
    ListCsvSource source(db, ListQuery::FromSelect(ViewSelectQuery(ViewQueryRow::ForCondition({}))), columns, 3);
    EscOnce monitor;
    QStringList opened;
    // No answers the final question whether to open the file, so the opener passed below must not
    // be called.
    Answer(prompt, {No});
    // The comma operator lets the lambda note the path and still return true, which stands for a
    // program having been found.
    const GridCsvEnd end = WriteGridCsv(source, path, heading ? CsvHeadings::With : CsvHeadings::Without, monitor,
                                        [&opened](const QString &target) { return opened.append(target), true; });
    QCOMPARE(end, GridCsvEnd::Completed);
    const QByteArray bytes = ReadAll(path);
    // The bytes are decoded for this comparison so that a difference is reported as readable text.
    QCOMPARE(fromCp932(bytes), expected);
    // Code page 932 itself: half-width katakana one byte each, no UTF-8.
    if (heading) {
        QVERIFY(bytes.startsWith("\xB8\xD7\xB2\xB1\xDD\xC4IP"));
        QVERIFY(bytes.contains("404 \xB4\xD7\xB0"));
    }
    QCOMPARE(monitor.finished, 1);
    QCOMPARE(prompt.messages.last().title, QStringLiteral("出力完了"));
    QCOMPARE(prompt.messages.last().text, path + QStringLiteral(" へ書出しました。\r\nファイルを開きますか？"));
    QVERIFY(opened.isEmpty());
}

// What a client sent reaches the list's file and a tally's lines as text a
// spreadsheet shows, never as a formula it runs; numbers and "-" stay as they are.
void tst_CsvOutput::formulaCellsKeepTheirText()
{
    const QString db = env.dir() + QStringLiteral("formula.mdb");
    // The cells start with @, =, + and -. A minus sign alone does not make a formula: -x gets an
    // apostrophe in front, while -12, -1.5 and the byte count -1,234 are numbers and stay as they
    // are, as does the single "-".
    test::MakeLogFile(db, {{"10.0.0.1", "@SUM(A1)", "2024-01-06 10:00:00", 5, "200 OK", "GET", "=1+1", "-x"},
                           {"10.0.0.2", "-", "2024-01-06 11:00:00", 7, "200 OK", "GET", "+cmd|' /C calc'!A0", "-12"},
                           {"10.0.0.3", "u", "2024-01-06 12:00:00", -1234, "200 OK", "GET", "/a.htm", "-1.5"}});
    const QString path = env.dir() + QStringLiteral("formula.csv");
    TallySource source(db);
    ListCsvSource list(source, ListQuery::FromSelect(ViewSelectQuery(ViewQueryRow::ForCondition({}))), {1, 3, 6, 7}, 3);
    EscOnce monitor;
    Answer(prompt, {No});
    QCOMPARE(WriteGridCsv(list, path, CsvHeadings::Without, monitor, [](const QString &) { return true; }),
             GridCsvEnd::Completed);
    QCOMPARE(ReadAll(path), QByteArray("u,\"-1,234\",/a.htm,-1.5\r\n"
                                       "-,7,'+cmd|' /C calc'!A0,-12\r\n"
                                       "'@SUM(A1),5,'=1+1,'-x\r\n"));

    TallyGrid urls(RunUrlTally(source, {}));
    // The order comes from the texts without the apostrophe: + sorts before / and / before =.
    // Sorted with the apostrophe, both formulas would stand before /a.htm, so it must be added
    // just when the line is written.
    urls.sortRows(0, SortDirection::Ascending);
    std::string lines;
    for (int row = 0; row < urls.rowCount(); ++row)
        urls.appendCsvLine(lines, row);
    QCOMPARE(QByteArray::fromStdString(lines), QByteArray("'+cmd|' /C calc'!A0,1\r\n/a.htm,1\r\n'=1+1,1\r\n"));
}

void tst_CsvOutput::emptyListWritesNoFile()
{
    const QString path = env.dir() + QStringLiteral("empty.csv");
    // Headings are asked for here, yet with no rows there must not be a file holding the heading
    // line alone.
    CountingSource source(0);
    EscOnce monitor;
    QCOMPARE(WriteGridCsv(source, path, CsvHeadings::With, monitor, [](const QString &) { return true; }),
             GridCsvEnd::NoData);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].title, QStringLiteral("出力不可"));
    QCOMPARE(prompt.messages[0].text, QStringLiteral("ﾃﾞｰﾀが１件もありません。"));
    QCOMPARE(prompt.messages[0].icon, MsgIcon::Information);
}

void tst_CsvOutput::escAnswered_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes stops") << int(Yes);
    QTest::newRow("No goes on") << int(No);
}

void tst_CsvOutput::escAnswered()
{
    QFETCH(int, answer);
    constexpr qint64 kRows = 3'000'000; // far more than one event interval of writing
    const QString path = env.dir() + QStringLiteral("esc.csv");
    CountingSource source(kRows);
    EscOnce monitor;
    // The first answer goes to the cancel question, the second to the question about opening the
    // file. That one comes after a stopped output too, since the file keeps the rows written so
    // far.
    Answer(prompt, {answer, No});
    const GridCsvEnd end = WriteGridCsv(source, path, CsvHeadings::With, monitor, [](const QString &) { return true; });
    QCOMPARE(prompt.messages[0].title, QStringLiteral("確認"));
    QCOMPARE(prompt.messages[0].text, QStringLiteral("出力を中止しますか？"));
    QCOMPARE(prompt.messages[1].title, QStringLiteral("出力完了"));
    // Splitting at the line feed leaves the carriage return on each line and an empty last piece
    // when the file ends with a line break.
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    QCOMPARE(lines.last(), QByteArray()); // the file ends with a whole line
    QCOMPARE(lines.first(), toCp932(QStringLiteral("番号,ﾃｷｽﾄ\r")));
    // The heading line and the empty piece after the last line break do not count. With 3,000,000
    // rows there are 3,000,002 pieces.
    const qint64 dataLines = lines.size() - 2;
    if (answer == Yes) {
        QCOMPARE(end, GridCsvEnd::Stopped);
        QCOMPARE(monitor.polls, 1);
        // The file holds exactly the rows reported at the poll that stopped it: none is written
        // after the answer and none is lost.
        QCOMPARE(dataLines, monitor.lastDone);
        QVERIFY(dataLines < kRows);
    } else {
        QCOMPARE(end, GridCsvEnd::Completed);
        // After No the polling goes on, so the user could still cancel later.
        QVERIFY(monitor.polls > 1);
        QCOMPARE(dataLines, kRows);
    }
}

void tst_CsvOutput::completionOpensTheFile_data()
{
    QTest::addColumn<bool>("programFound");
    QTest::newRow("opened") << true;
    QTest::newRow("no program: said") << false;
}

void tst_CsvOutput::completionOpensTheFile()
{
    QFETCH(bool, programFound);
    const QString path = env.dir() + QStringLiteral("open.csv");
    // Two rows are written before the monitor is asked for the first time, so the first answer,
    // Yes, goes to the question about opening the file.
    CountingSource source(2);
    EscOnce monitor;
    QStringList opened;
    // Ok is used just in the second row, where the message about the program not found follows.
    Answer(prompt, {Yes, Ok});
    WriteGridCsv(source, path, CsvHeadings::Without, monitor,
                 [&](const QString &target) { return opened.append(target), programFound; });
    // The opener is called once with the full path in both rows; its return value alone decides
    // whether the error message follows.
    QCOMPARE(opened, QStringList{path});
    QCOMPARE(prompt.messages.size(), programFound ? 1 : 2);
    if (!programFound) {
        QCOMPARE(prompt.messages[1].title, QStringLiteral("ｴﾗｰ"));
        QCOMPARE(prompt.messages[1].text,
                 path + QStringLiteral("\r\nを開けませんでした。開くためのﾌﾟﾛｸﾞﾗﾑが見つかりません。"));
        QCOMPARE(prompt.messages[1].icon, MsgIcon::Stop);
    }
}

void tst_CsvOutput::chartLineCounts_data()
{
    QTest::addColumn<bool>("heading");
    QTest::addColumn<int>("lines");
    // Seven weekdays, one separating line and 24 hours make 32 lines. Each of the two blocks has a
    // heading line of its own, which makes 34.
    QTest::newRow("without headings") << false << 32;
    QTest::newRow("with headings") << true << 34;
}

void tst_CsvOutput::chartLineCounts()
{
    QFETCH(bool, heading);
    QFETCH(int, lines);
    WeekdayHourValues values;
    // The week starts with Sunday, so 12 belongs to 日 and 3.5 to 月. Whole numbers are written
    // without decimals.
    values.weekday = {12, 3.5, 0, 1, 2, 3, 4};
    values.hour[0] = 5;
    const QString path = env.dir() + QStringLiteral("chart.csv");
    WriteChartCsv(values, path, heading ? CsvHeadings::With : CsvHeadings::Without);
    const QByteArray bytes = ReadAll(path);
    QCOMPARE(bytes.count("\r\n"), lines);
    QCOMPARE(bytes.count('\n'), lines); // no bare LF
    const QString text = fromCp932(bytes);
    QVERIFY(text.startsWith(heading ? QStringLiteral("曜日,ｱｸｾｽ数\r\n日,12\r\n月,3.5\r\n")
                                    : QStringLiteral("日,12\r\n月,3.5\r\n")));
    // The separating line consists of a single comma, so it has two empty cells like the lines
    // around it have two filled ones.
    QVERIFY(text.contains(QStringLiteral("\r\n,\r\n")));
    QVERIFY(text.contains(QStringLiteral("0～1,5\r\n")));
    QVERIFY(text.endsWith(QStringLiteral("23～24,0\r\n")));
    QCOMPARE(prompt.messages.last().title, QStringLiteral("出力完了"));
    // The chart's message just reports the file and asks nothing, unlike the one after the list
    // output, so no answer is queued.
    QCOMPARE(prompt.messages.last().text, path + QStringLiteral(" へ書出しました。"));
}

void tst_CsvOutput::writeFailureLeavesTargetAndIsReported()
{
    // A folder of its own, so that the listing below shows any temporary file the output leaves
    // behind.
    const QString dir = env.dir() + QStringLiteral("full/");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("big.csv");
    {
        // The block closes the file, so the old contents are on disk before the output starts.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents\r\n");
    }
    CountingSource source(400'000); // about 12 MB
    EscOnce monitor;
    Answer(prompt, {Abort});
    // Declared outside the block so that the outcome outlives the limit, which is lifted before
    // the checks.
    StepOutcome outcome = StepOutcome::Done;
    {
        // 256 KiB is reached long before the 400,000 rows are written, so the failure comes in the
        // middle of the output.
        const FileSizeLimit limit(256 * 1024);
        // RunStep shows the error through the prompt and turns the answer into an outcome: Abort
        // becomes Aborted.
        outcome = RunStep([&] {
            WriteGridCsv(source, path, CsvHeadings::With, monitor, [](const QString &) { return true; });
        });
    }
    QCOMPARE(outcome, StepOutcome::Aborted);
    // The earlier file must survive whole, so the new contents may take its place just after they
    // have been written completely.
    QCOMPARE(ReadAll(path), QByteArray("old contents\r\n"));
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("big.csv")}); // no temporary file left
    QCOMPARE(monitor.finished, 1);
    QCOMPARE(prompt.messages.size(), 1); // the error report, never "出力完了"
    QCOMPARE(prompt.messages[0].buttons, MsgButtons::AbortRetryIgnore);
    // The limit fails with EFBIG and not with the error of a really full disk, but is reported in
    // the same words. The system's own text follows the path in brackets; strerror gives it in the
    // locale's encoding, hence fromLocal8Bit.
    QVERIFY2(prompt.messages[0].text.startsWith(QStringLiteral("ディスクに十分な空き領域がありません。\n(") + path +
                                                 QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EFBIG))),
             qPrintable(prompt.messages[0].text));
}

// A file marked read-only is refused, by the administrator too, in the words
// every program of the tool set uses for it; the file stays as it was.
void tst_CsvOutput::readOnlyTargetIsRefused()
{
    const QString path = env.dir() + QStringLiteral("read-only.csv");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents\r\n");
    }
    // On POSIX systems root passes over these bits, and a rename onto the file needs write
    // permission on its folder alone. The refusal therefore cannot be left to the system.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    CountingSource source(10);
    EscOnce monitor;
    Answer(prompt, {Abort});
    const StepOutcome outcome = RunStep(
        [&] { WriteGridCsv(source, path, CsvHeadings::With, monitor, [](const QString &) { return true; }); });
    QCOMPARE(outcome, StepOutcome::Aborted);
    QCOMPARE(ReadAll(path), QByteArray("old contents\r\n"));
    // The write bits are masked out and must all be clear: the output may not make the file
    // writable to get its way.
    QCOMPARE(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QCOMPARE(prompt.messages.size(), 1);
    QVERIFY2(prompt.messages[0].text.startsWith(QStringLiteral("アクセスが拒否されました。")),
             qPrintable(prompt.messages[0].text));
}

// The command line's export on a full disk names the cause in its own words.
void tst_CsvOutput::cliExportOnFullDisk()
{
    const QString path = env.dir() + QStringLiteral("cli-full.csv");
    // The command line program gets the same environment and the database made in initTestCase,
    // and has no prompt to answer: the cause must arrive as text on its error output with exit
    // code 1.
    const test::CliResult cli = test::RunCli({QStringLiteral("export"), m_db, path}, &env, 16);
    QCOMPARE(cli.exitCode, 1);
    const QString err = QString::fromLocal8Bit(cli.err);
    QVERIFY2(err.startsWith(QStringLiteral("quilvo-cli export: disk full: ") + path + QStringLiteral(": ") +
                            QString::fromLocal8Bit(std::strerror(EFBIG))),
             qPrintable(err));
    // No file of this name existed before, so a failed export must leave none, not even a part of
    // one.
    QVERIFY(!QFile::exists(path));
}

void tst_CsvOutput::csvExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no extension") << "report" << "report.csv";
    QTest::newRow("three-letter extension") << "data.txt" << "data.txt";
    // One letter after the dot does not count as an extension, so a.b becomes a.b.csv, while
    // data.txt is left alone.
    QTest::newRow("short extension") << "a.b" << "a.b.csv";
    QTest::newRow("shorter than four") << "ab" << "ab.csv";
    // An empty name must not become ".csv", or the check for a missing name in CheckCsvTarget
    // could no longer recognise it.
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("with directory") << "/tmp/x/report" << "/tmp/x/report.csv";
}

void tst_CsvOutput::csvExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(WithCsvExtension(name), expected);
}

void tst_CsvOutput::targetPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare name goes into CSVPath") << "report.csv" << "/data/csv/report.csv";
    QTest::newRow("name with directory unchanged") << "/other/report.csv" << "/other/report.csv";
}

void tst_CsvOutput::targetPath()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The folder is passed with its closing slash. A name that brings its own directory is not put
    // below it.
    QCOMPARE(CsvTargetPath(name, QStringLiteral("/data/csv/")), expected);
}

void tst_CsvOutput::historyRules_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after");
    const QStringList ten{"0.csv", "1.csv", "2.csv", "3.csv", "4.csv", "5.csv", "6.csv", "7.csv", "8.csv", "9.csv"};
    QTest::newRow("new name goes first") << QStringList{"a.csv"} << "b.csv" << QStringList{"b.csv", "a.csv"};
    // Ten names are the most that is kept. The new one goes first, 0.csv to 8.csv move down one
    // place, and 9.csv is dropped.
    QTest::newRow("full: tenth drops out") << ten << "new.csv"
                                           << (QStringList{"new.csv"} + ten.mid(0, 9));
    // Names are compared without regard to case. A known name is neither moved to the front nor
    // given the new spelling.
    QTest::newRow("present in other case keeps its place")
        << QStringList{"a.csv", "Report.CSV"} << "report.csv" << QStringList{"a.csv", "Report.CSV"};
}

void tst_CsvOutput::historyRules()
{
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    SettingsStore store(kAnalyzerApplication);
    WriteList(store, QLatin1String(settings::kCsvList), QStringLiteral("List"), before);
    CsvFileHistory history = CsvFileHistory::Load(store);
    // The rows of the table share one stored section. The two names of the third row must come
    // back alone, without any left over from the ten of the row before.
    QCOMPARE(history.entries(), before);
    history.Remember(name);
    QCOMPARE(history.entries(), after);
}

void tst_CsvOutput::historyStoredAndRead()
{
    SettingsStore store(kAnalyzerApplication);
    // historyRules leaves its names in this section; they would mix with the two written here.
    store.Delete(QLatin1String(settings::kCsvList));
    // Written out of order and with a gap between 0 and 3, so that neither the order of writing
    // nor an empty key can decide the result.
    store.Write(QLatin1String(settings::kCsvList), QStringLiteral("List3"), QStringLiteral("late.csv"));
    store.Write(QLatin1String(settings::kCsvList), QStringLiteral("List0"), QStringLiteral("first.csv"));
    CsvFileHistory history = CsvFileHistory::Load(store);
    QCOMPARE(history.entries(), (QStringList{"first.csv", "late.csv"})); // empty keys skipped, key order
    history.Remember(QStringLiteral("new.csv"));
    history.Store(store);
    QCOMPARE(store.Read(QLatin1String(settings::kCsvList), QStringLiteral("List0")), QStringLiteral("new.csv"));
    QCOMPARE(store.Read(QLatin1String(settings::kCsvList), QStringLiteral("List2")), QStringLiteral("late.csv"));
    // Three names now fill List0 to List2. The old List3 has to be emptied, or late.csv would be
    // loaded twice the next time.
    QCOMPARE(store.Read(QLatin1String(settings::kCsvList), QStringLiteral("List3")), QString());
}

void tst_CsvOutput::okChecks()
{
    const QString csvPath = env.dir();
    CsvFileHistory history;
    // An empty name is refused and not remembered.
    CsvTargetCheck check = CheckCsvTarget(QString(), csvPath, history);
    // An empty path means that the output must not start; focusName tells whether the input should
    // go back to the name.
    QVERIFY(!check.path && check.focusName);
    QCOMPARE(prompt.messages.last().title, QStringLiteral("実行不可"));
    QCOMPARE(prompt.messages.last().text, QStringLiteral("ﾌｧｲﾙ名が未設定です。"));
    QVERIFY(history.entries().isEmpty());
    // A declined confirmation stays, the name already remembered.
    Answer(prompt, {No});
    // The name is remembered before the question is answered. Declining here leaves focusName
    // false, because nothing is wrong with the name.
    check = CheckCsvTarget(QStringLiteral("new.csv"), csvPath, history);
    QVERIFY(!check.path && !check.focusName);
    QCOMPARE(prompt.messages.last().text,
             csvPath + QStringLiteral("new.csv") + QStringLiteral("に出力します。\r\nCSV書出時、ESCｷｰで中止。"));
    QCOMPARE(history.entries(), QStringList{"new.csv"});
    // An existing file asks for the overwrite; No stays with the focus on the name.
    QFile(csvPath + QStringLiteral("there.csv")).open(QIODevice::WriteOnly);
    // Two questions come in turn: Yes confirms the output, No declines the overwrite. The
    // temporary QFile above has closed by now and leaves an empty file, which is enough to count
    // as existing.
    Answer(prompt, {Yes, No});
    check = CheckCsvTarget(QStringLiteral("there.csv"), csvPath, history);
    QVERIFY(!check.path && check.focusName);
    QCOMPARE(prompt.messages.last().text, QStringLiteral("上書きしますか？"));
    Answer(prompt, {Yes, Yes});
    check = CheckCsvTarget(QStringLiteral("there.csv"), csvPath, history);
    // The full path is returned once both questions are answered with Yes.
    QCOMPARE(check.path, csvPath + QStringLiteral("there.csv"));
}

// No window is opened: the prompt, the monitor and the opener are passed in or scripted, so a core
// application is enough.
QTEST_GUILESS_MAIN(tst_CsvOutput)
#include "tst_CsvOutput.moc"
