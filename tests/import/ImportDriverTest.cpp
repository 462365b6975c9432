// GetLogText end to end on small fixtures: blank and NUL lines, files that
// are not NCSA, cancel after the next stored row, malformed lines, progress.
#include "analyzer/import/ImportDriver.h"
#include "analyzer/import/RowBatch.h"
#include "analyzer/logdb/FileImportTarget.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "support/DatabaseQuery.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <sqlite3.h>

// Allocations of this many bytes or more fail while it is not 0, so a test
// can make a real allocation of the reading thread fail.
static std::atomic<std::size_t> failAllocationsFrom{0};

// Replaces the global operator new for the whole test program, every thread included, and the
// library's default array and nothrow forms end up here too. Memory taken straight from malloc
// does not pass through it and so cannot be made to fail.
void *operator new(std::size_t size)
{
    // Relaxed order is enough: the limit is read on its own and no other data is published through
    // it.
    const std::size_t limit = failAllocationsFrom.load(std::memory_order_relaxed);
    // The limit itself already fails: with 2 MiB set, a request of 2097152 bytes throws and one of
    // 2097151 passes. 0 switches the check off.
    if (limit != 0 && size >= limit)
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory here, while operator new
    // must return a real pointer for size 0. Hence the one byte.
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both the plain and the sized delete
// must hand it to free. Change the three together.
void operator delete(void *memory) noexcept { std::free(memory); }
void operator delete(void *memory, std::size_t) noexcept { std::free(memory); }

using namespace quilvo;

namespace {

// One NCSA line for URL url; n sets the address, the minute and the bytes.
QByteArray Line(int n, const QByteArray &url = {})
{
    // An empty url gives a name made from n, so rows can be told apart: Line(3) asks for /p3.htm.
    const QByteArray target = url.isEmpty() ? "/p" + QByteArray::number(n) + ".htm" : url;
    return QStringLiteral("192.168.0.%1 - - [10/Oct/2000:%2:%3:00 +0900] \"GET %4 HTTP/1.0\" 200 %5")
        .arg(n)
        .arg(13 + n / 60)
        .arg(n % 60, 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(target))
        .arg(n * 10)
        .toLatin1();
}

// Returns the full path, ready to hand to the driver. A fixture that cannot be written ends the
// whole program through qFatal, because QVERIFY returns without a value and cannot be used in a
// function that returns a string.
QString WriteFile(const test::TestEnvironment &env, const QString &name, const QByteArray &bytes)
{
    // The name is appended as it is, so dir() has to end with a separator.
    const QString path = env.dir() + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

using quilvo::test::Query;

// One string per row, such as "/p3.htm|30". Ordering by rowid shows the rows as they were
// inserted, so a comparison also catches rows stored in the wrong order or twice.
QStringList StoredRows(const QString &database)
{
    return Query(database, "SELECT 対象URL || '|' || 送信ﾊﾞｲﾄ FROM WWW ORDER BY rowid");
}

// Tells a finished import from an abandoned one: the tests expect the full list after completion
// or a kept cancel, and an empty list after an abort. The order by name must agree with
// allIndexes.
QStringList Indexes(const QString &database)
{
    return Query(database, "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
}

// The values of one progress call. fileIndex counts from 1, and stored starts again with each
// file: after files of three and two rows the last report says 2, not 5.
struct Report {
    int fileIndex;
    int fileCount;
    qint64 stored;
    qint64 position;
    qint64 length;
};

// Records the progress; asks for a cancel where cancelAt says so. The
// questions go to the prompt seam as in the analyzer.
class RecordingHandler : public ImportHandler {
public:
    QList<Report> reports;
    // Left empty, no cancel is ever requested. Tests also use it as a hook that runs on the
    // importing side at each report.
    std::function<bool(const Report &)> cancelAt;

    ProgressReply report(int fileIndex, int fileCount, const QString &, qint64 stored, qint64 position,
                         qint64 length) override
    {
        // Recorded before cancelAt is asked, so the predicate judges the very entry that was added
        // and the report that caused a cancel is in the list as well.
        reports.append({fileIndex, fileCount, stored, position, length});
        return cancelAt && cancelAt(reports.last()) ? ProgressReply::CancelRequested : ProgressReply::Continue;
    }
};

// The outcome together with the path of the database it was written to, so a test can compare what
// the driver claims with what is really stored.
struct Run {
    ImportResult result;
    QString database;
};

// Runs one import with the settings the tests share. The driver is local and gone before the
// caller queries the database. The database name is fixed, so each test calls this once in an
// environment of its own.
Run Import(const test::TestEnvironment &env, ImportHandler &handler, const QStringList &files,
           LineEnding ending = LineEnding::CrLf, int flg = 0)
{
    ImportOptions options;
    options.databasePath = env.dir() + QStringLiteral("logN.mdb");
    options.utcOffsetText = QStringLiteral("+0900");
    // With flg 0 the fixtures' lines are all kept; the cancel rows that pass 1 rely on .gif lines
    // being left out.
    options.exclusions = NotExtList::GetNotExtList(flg, {}, {}, NotExtList());
    options.lineEnding = ending;
    ImportDriver driver(options, handler);
    return {driver.GetLogText(files), options.databasePath};
}

// In the byte order of their UTF-8 names.
const QStringList allIndexes{QStringLiteral("対象URL"), QStringLiteral("接続日時"), QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ")};

} // namespace

// Each test builds its own environment, prompt and handler, runs an import, then checks the
// result, the table, the indexes and the questions asked. The prompt is not passed to the driver
// although its messages are checked, so it has to exist before the import starts. Answers are
// queued in the order the questions come.
class ImportDriverTest : public QObject {
    Q_OBJECT
private slots:
    void storesEveryFile();
    void lines_data();
    void lines();
    void fileNotNcsa_data();
    void fileNotNcsa();
    void cancel_data();
    void cancel();
    void cancelGivesUpTheRows();
    void malformedLine_data();
    void malformedLine();
    void missingFile();
    void noRowKeepsNoPeriod();
    void storeFailure_data();
    void storeFailure();
    void readingThreadFailure_data();
    void readingThreadFailure();
};

void ImportDriverTest::storesEveryFile()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    RecordingHandler handler;
    // The lines are out of time order on purpose: rows must keep the file's order while the period
    // must still start at the earliest line. This file also ends without a line end, the second
    // one with it.
    const QString first = WriteFile(env, QStringLiteral("a.log"), Line(3) + "\r\n" + Line(1) + "\r\n" + Line(2));
    const QString second = WriteFile(env, QStringLiteral("b.log"), Line(5) + "\r\n" + Line(4) + "\r\n");
    const Run run = Import(env, handler, {first, second});

    QCOMPARE(run.result.outcome, ImportOutcome::Completed);
    QCOMPARE(run.result.totalRecords, 5);
    QCOMPARE(run.result.storedRows, 5);
    QVERIFY(run.result.period);
    // The period spans both files: 13:01 comes from Line(1) in the first and 13:05 from Line(5) in
    // the second. The lines and the import both use +0900, so the expected times are those written
    // in the log.
    QCOMPARE(run.result.period->first, QDateTime(QDate(2000, 10, 10), QTime(13, 1)));
    QCOMPARE(run.result.period->last, QDateTime(QDate(2000, 10, 10), QTime(13, 5)));
    QCOMPARE(StoredRows(run.database),
             (QStringList{"/p3.htm|30", "/p1.htm|10", "/p2.htm|20", "/p5.htm|50", "/p4.htm|40"}));
    QCOMPARE(Indexes(run.database), allIndexes);
    QVERIFY(prompt.messages.isEmpty());

    // Progress: a start per file, every stored row, positions that only grow and end at the length.
    QCOMPARE(handler.reports.first().stored, 0);
    QCOMPARE(handler.reports.first().position, 0);
    // Starting from the first report makes the first round compare it with itself, which holds
    // trivially.
    Report previous = handler.reports.first();
    for (const Report &r : handler.reports) {
        QCOMPARE(r.fileCount, 2);
        // Rows and position begin again with the next file, so growth is only required between
        // reports of the same file.
        if (r.fileIndex == previous.fileIndex) {
            QVERIFY(r.position >= previous.position);
            QVERIFY(r.stored >= previous.stored);
        }
        QVERIFY(r.position <= r.length);
        previous = r;
    }
    QCOMPARE(handler.reports.last().fileIndex, 2);
    QCOMPARE(handler.reports.last().stored, 2);
    QCOMPARE(handler.reports.last().position, handler.reports.last().length);
}

// Each row gives the file's bytes, the line ending chosen and the rows expected. The last four
// show that the chosen ending does not stop the other kinds from ending a line.
void ImportDriverTest::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LineEnding>("mode");
    QTest::addColumn<QStringList>("rows");
    const QByteArray one = Line(1);
    const QByteArray two = Line(2);
    const QStringList both{"/p1.htm|10", "/p2.htm|20"};
    QTest::newRow("blank and space lines skipped") << "\r\n  \r\n" + one + "\r\n\r\n   \r\n" + two + "\r\n\r\n\r\n"
                                                   << LineEnding::CrLf << both;
    QTest::newRow("spaces around a line trimmed") << "   " + one + "   \r\n" + two << LineEnding::CrLf << both;
    QTest::newRow("last line without an end") << one + "\r\n" + two << LineEnding::CrLf << both;
    // The length 5 is given because the literal holds a NUL, at which a plain conversion would
    // stop. The bytes are space, NUL, space, CR, LF; with the spaces trimmed one NUL is left, and
    // the second line is not read.
    QTest::newRow("line of one NUL ends the file") << one + "\r\n" + QByteArray(" \0 \r\n", 5) + two + "\r\n"
                                                   << LineEnding::CrLf << QStringList{"/p1.htm|10"};
    // The same NUL that ends the file in the other two modes is only skipped with Lf, so the line
    // after it is stored.
    QTest::newRow("lf: NUL line dropped to a blank one") << one + "\n" + QByteArray("\0\n", 2) + two + "\n"
                                                         << LineEnding::Lf << both;
    QTest::newRow("cr: NUL line ends the file") << one + "\r" + QByteArray("\0\r", 2) + two + "\r"
                                                << LineEnding::Cr << QStringList{"/p1.htm|10"};
    // The bytes field would be no number with a line end left on it.
    QTest::newRow("lf: CR LF lines") << one + "\r\n" + two + "\r\n" << LineEnding::Lf << both;
    QTest::newRow("crlf: LF lines") << one + "\n" + two + "\n" << LineEnding::CrLf << both;
    QTest::newRow("cr: LF lines") << one + "\n" + two << LineEnding::Cr << both;
    QTest::newRow("crlf: CR lines") << one + "\r" + two + "\r" << LineEnding::CrLf << both;
}

void ImportDriverTest::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LineEnding, mode);
    QFETCH(QStringList, rows);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    RecordingHandler handler;
    const Run run = Import(env, handler, {WriteFile(env, QStringLiteral("a.log"), bytes)}, mode);
    QCOMPARE(run.result.outcome, ImportOutcome::Completed);
    QCOMPARE(StoredRows(run.database), rows);
    // Skipped lines must not be counted, and the check below shows that they are not reported as
    // malformed either.
    QCOMPARE(run.result.totalRecords, rows.size());
    QVERIFY(prompt.messages.isEmpty());
}

// Three files, the second not NCSA: No skips it (it still counts as file 2 of
// 3); Yes cancels, keeping and indexing the first file's rows.
void ImportDriverTest::fileNotNcsa_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<ImportOutcome>("outcome");
    QTest::addColumn<QStringList>("rows");
    // Test data must have exactly the column's type, which is why the rows below write qint64(2)
    // and int(No) instead of bare values.
    QTest::addColumn<qint64>("totalRecords");
    QTest::newRow("No skips it") << int(No) << ImportOutcome::Completed << QStringList{"/p1.htm|10", "/p3.htm|30"}
                                 << qint64(2);
    QTest::newRow("Yes cancels") << int(Yes) << ImportOutcome::Cancelled << QStringList{"/p1.htm|10"} << qint64(1);
}

void ImportDriverTest::fileNotNcsa()
{
    QFETCH(int, answer);
    QFETCH(ImportOutcome, outcome);
    QFETCH(QStringList, rows);
    QFETCH(qint64, totalRecords);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    prompt.messageAnswers.enqueue(answer);
    RecordingHandler handler;
    const QStringList files{WriteFile(env, QStringLiteral("1.log"), Line(1)),
                            WriteFile(env, QStringLiteral("2.log"), "just some text\r\n" + Line(2)),
                            WriteFile(env, QStringLiteral("3.log"), Line(3))};
    const Run run = Import(env, handler, files);
    QCOMPARE(run.result.outcome, outcome);
    QCOMPARE(StoredRows(run.database), rows);
    QCOMPARE(run.result.totalRecords, totalRecords);
    // Holds for both answers: a cancel here finishes the table just as completion does.
    QCOMPARE(Indexes(run.database), allIndexes);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().title, QStringLiteral("読込ｴﾗｰ"));
    QVERIFY(prompt.messages.first().text.startsWith(files[1] + QStringLiteral("\r\n")));
    if (outcome == ImportOutcome::Completed) {
        // The skipped file keeps its number, so the third is still reported as 3 of 3 and not as
        // 2.
        QCOMPARE(handler.reports.last().fileIndex, 3);
        QCOMPARE(handler.reports.last().fileCount, 3);
    }
}

// A cancel request is answered after the next stored row; Yes keeps the rows
// stored so far (indexed), No goes on. With no stored row after the request,
// the import ends at the file's end without a question.
void ImportDriverTest::cancel_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("flg");
    // The predicate picks the report at which the cancel is requested. Lambdas each have their own
    // type, so the rows wrap them in std::function to match the column.
    QTest::addColumn<std::function<bool(const Report &)>>("cancelAt");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<ImportOutcome>("outcome");
    QTest::addColumn<QStringList>("rows");
    const QByteArray four = Line(1) + "\r\n" + Line(2) + "\r\n" + Line(3) + "\r\n" + Line(4) + "\r\n";
    const QByteArray gif = Line(7, "/a.gif") + "\r\n";
    // The request made in row 2's own report is answered before row 3 is stored, so Yes leaves
    // exactly two rows.
    const auto atRow2 = [](const Report &r) { return r.stored == 2; };
    const auto atStart = [](const Report &r) { return r.stored == 0 && r.position == 0; };
    const auto atEnd = [](const Report &r) { return r.position == r.length; };
    QTest::newRow("Yes after row 2") << four << 0 << std::function<bool(const Report &)>(atRow2) << QList<int>{Yes}
                                     << ImportOutcome::Cancelled << QStringList{"/p1.htm|10", "/p2.htm|20"};
    QTest::newRow("No goes on") << four << 0 << std::function<bool(const Report &)>(atRow2) << QList<int>{No}
                                << ImportOutcome::Completed
                                << QStringList{"/p1.htm|10", "/p2.htm|20", "/p3.htm|30", "/p4.htm|40"};
    // The request comes at the very start, but the two .gif lines store nothing, so the question
    // waits for /p1.htm. That row stays and /p2.htm is never stored.
    QTest::newRow("excluded lines before the next row")
        << gif + gif + Line(1) + "\r\n" + Line(2) << 1 << std::function<bool(const Report &)>(atStart)
        << QList<int>{Yes} << ImportOutcome::Cancelled << QStringList{"/p1.htm|10"};
    // The reading thread is batches ahead; not one row is stored after the request.
    QByteArray many;
    QStringList first5000;
    // More than three full batches, so lines beyond row 5000 are there to be read when the cancel
    // comes. The total has to stay above 5000 for this case to mean anything.
    for (int i = 0; i < 3 * int(RowBatch::kEntries) + 100; ++i) {
        // Keeps the address between 1 and 50 however long the file gets, while i keeps the URLs
        // distinct. For i = 4999 the line is Line(50), so the last expected row is /r4999.htm|500.
        many += Line(1 + i % 50, "/r" + QByteArray::number(i) + ".htm") + "\r\n";
        if (i < 5000)
            first5000.append(QStringLiteral("/r%1.htm|%2").arg(i).arg((1 + i % 50) * 10));
    }
    const auto atRow5000 = [](const Report &r) { return r.stored == 5000; };
    QTest::newRow("Yes far into a long file") << many << 0 << std::function<bool(const Report &)>(atRow5000)
                                              << QList<int>{Yes} << ImportOutcome::Cancelled << first5000;
    // The request comes at the end of the file, after the only stored row. No answer is queued
    // because none is asked for, and the outcome is still Cancelled, so the second file is not
    // read.
    QTest::newRow("no row follows the request")
        << Line(1) + "\r\n" + gif + gif << 1 << std::function<bool(const Report &)>(atEnd) << QList<int>{}
        << ImportOutcome::Cancelled << QStringList{"/p1.htm|10"};
}

void ImportDriverTest::cancel()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, flg);
    QFETCH(std::function<bool(const Report &)>, cancelAt);
    QFETCH(QList<int>, answers);
    QFETCH(ImportOutcome, outcome);
    QFETCH(QStringList, rows);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    for (int answer : answers)
        prompt.messageAnswers.enqueue(answer);
    RecordingHandler handler;
    // Limits the request to the first file. Without this, predicates such as atStart and atEnd
    // would match again in the second file and ask for a second cancel.
    handler.cancelAt = [&](const Report &r) { return r.fileIndex == 1 && cancelAt(r); };
    const QStringList files{WriteFile(env, QStringLiteral("a.log"), bytes),
                            WriteFile(env, QStringLiteral("b.log"), Line(9))};
    const Run run = Import(env, handler, files, LineEnding::CrLf, flg);
    QCOMPARE(run.result.outcome, outcome);
    // A completed import also holds the row of b.log, which mid cuts off here; the count below
    // makes sure there is that one more row and nothing else.
    QCOMPARE(StoredRows(run.database).mid(0, rows.size()), rows);
    QCOMPARE(run.result.storedRows, outcome == ImportOutcome::Cancelled ? rows.size() : rows.size() + 1);
    // A cancel within the first file leaves the total at 0 although rows are stored, whereas
    // fileNotNcsa expects 1 after a cancel at the second file. For "No goes on" it is 4 + 1 = 5.
    QCOMPARE(run.result.totalRecords, outcome == ImportOutcome::Cancelled ? 0 : rows.size() + 1);
    QCOMPARE(Indexes(run.database), allIndexes);
    QCOMPARE(prompt.messages.size(), answers.size());
    for (const test::AskedMessage &asked : prompt.messages) {
        QCOMPARE(asked.title, QStringLiteral("読込中止"));
        QCOMPARE(asked.text, QStringLiteral("Log読込を中止しますか？"));
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
    }
}

// A malformed line goes to the error report with its file and line number:
// Retry parses it again, Ignore skips it, Abort ends without indexes.
// Where the rows of a cancelled import may not stay (a server's table), the
// target is abandoned as after an abort: the file keeps no indexes, no period.
void ImportDriverTest::cancelGivesUpTheRows()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    prompt.messageAnswers.enqueue(Yes);
    RecordingHandler handler;
    handler.cancelAt = [](const Report &r) { return r.stored == 2; };
    ImportOptions options;
    options.utcOffsetText = QStringLiteral("+0900");
    // The one setting that differs from the cancel test: there Yes ends with indexes and here
    // without them.
    options.keepCancelledRows = false;
    const QString database = env.dir() + QStringLiteral("target.mdb");
    // The target carries the path, so options.databasePath stays unset. It is declared before the
    // driver, which works on it, and so is destroyed after it.
    FileImportTarget target(database);
    ImportDriver driver(options, target, handler);
    const QByteArray lines = Line(1) + "\r\n" + Line(2) + "\r\n" + Line(3) + "\r\n";
    const ImportResult result = driver.GetLogText({WriteFile(env, QStringLiteral("a.log"), lines)});
    QCOMPARE(result.outcome, ImportOutcome::Cancelled);
    QVERIFY(!result.period);
    // The count still tells how many rows had been stored when the cancel came, although the
    // target is given up.
    QCOMPARE(result.storedRows, 2);
    QCOMPARE(Indexes(database), QStringList());
    QCOMPARE(prompt.messages.size(), 1);
}

void ImportDriverTest::malformedLine_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<ImportOutcome>("outcome");
    QTest::addColumn<QStringList>("rows");
    const QStringList bothRows{"/p1.htm|10", "/p3.htm|30"};
    QTest::newRow("ignore") << QList<int>{Ignore} << ImportOutcome::Completed << bothRows;
    // Parsing the same bytes again cannot succeed, so Retry leads to a second question and needs a
    // second answer.
    QTest::newRow("retry, ignore") << QList<int>{Retry, Ignore} << ImportOutcome::Completed << bothRows;
    QTest::newRow("abort") << QList<int>{Abort} << ImportOutcome::Aborted << QStringList{"/p1.htm|10"};
}

void ImportDriverTest::malformedLine()
{
    QFETCH(QList<int>, answers);
    QFETCH(ImportOutcome, outcome);
    QFETCH(QStringList, rows);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    for (int answer : answers)
        prompt.messageAnswers.enqueue(answer);
    RecordingHandler handler;
    const QString path =
        WriteFile(env, QStringLiteral("a.log"), Line(1) + "\r\n\r\n10.0.0.9 - - no time here\r\n" + Line(3));
    const Run run = Import(env, handler, {path});
    QCOMPARE(run.result.outcome, outcome);
    QCOMPARE(StoredRows(run.database), rows);
    // Abort keeps the row stored before the bad line but leaves the table without indexes; Ignore
    // ends in a normal, indexed table.
    QCOMPARE(Indexes(run.database).isEmpty(), outcome == ImportOutcome::Aborted);
    QCOMPARE(prompt.messages.size(), answers.size());
    QVERIFY2(prompt.messages.first().text.startsWith(path + QStringLiteral(":3: ﾛｸﾞの形式に合わない行です。\n(")),
             qPrintable(prompt.messages.first().text));
    QCOMPARE(prompt.messages.first().buttons, MsgButtons::AbortRetryIgnore);
}

// A file that is gone when its turn comes: the check fails (Ignore reads it
// as if it had passed), then the opening fails (Ignore skips it).
void ImportDriverTest::missingFile()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    prompt.messageAnswers << Ignore << Ignore;
    RecordingHandler handler;
    // The first path is never created. The second file shows that the import goes on after both
    // failures.
    const QStringList files{env.dir() + QStringLiteral("gone.log"), WriteFile(env, QStringLiteral("b.log"), Line(2))};
    const Run run = Import(env, handler, files);
    QCOMPARE(run.result.outcome, ImportOutcome::Completed);
    QCOMPARE(StoredRows(run.database), QStringList{"/p2.htm|20"});
    QCOMPARE(prompt.messages.size(), 2);
}

// An import that stores nothing still completes, with its table and indexes in place; only the
// period stays unset, so users of the result must test it before reading it.
void ImportDriverTest::noRowKeepsNoPeriod()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    prompt.messageAnswers << Ignore; // the empty file's check
    RecordingHandler handler;
    const Run run = Import(env, handler, {WriteFile(env, QStringLiteral("empty.log"), {})});
    QCOMPARE(run.result.outcome, ImportOutcome::Completed);
    QCOMPARE(run.result.totalRecords, 0);
    QVERIFY(!run.result.period);
    QVERIFY(StoredRows(run.database).isEmpty());
    QCOMPARE(Indexes(run.database), allIndexes);
}

// A failed write (injected into the writer at a row write or a commit of the
// second file, once or for good) is asked about once: Retry writes the rows
// again, exactly once each; Ignore goes on with the rows committed before and
// indexes them; Abort keeps them unindexed. The counts match the file.
void ImportDriverTest::storeFailure_data()
{
    // Three columns steer the failure and the reply. step injects nothing: it selects which text
    // the message must contain.
    QTest::addColumn<LogTableWriter::Write>("write");
    QTest::addColumn<bool>("forGood");
    QTest::addColumn<int>("answer");
    QTest::addColumn<ImportStep>("step");
    QTest::addColumn<ImportOutcome>("outcome");
    QTest::addColumn<bool>("secondFileStored");
    const auto rows = LogTableWriter::Write::Rows;
    const auto commit = LogTableWriter::Write::Commit;
    // The Retry rows fail only once, so the second attempt succeeds. The Ignore and Abort rows
    // fail for good, which shows that neither answer leads to another attempt that asks again.
    QTest::newRow("row write, retry") << rows << false << int(Retry) << ImportStep::StoreRow
                                      << ImportOutcome::Completed << true;
    QTest::newRow("row write, ignore") << rows << true << int(Ignore) << ImportStep::StoreRow
                                       << ImportOutcome::Completed << false;
    QTest::newRow("row write, abort") << rows << true << int(Abort) << ImportStep::StoreRow << ImportOutcome::Aborted
                                      << false;
    QTest::newRow("commit, retry") << commit << false << int(Retry) << ImportStep::CloseDatabase
                                   << ImportOutcome::Completed << true;
    QTest::newRow("commit, ignore") << commit << true << int(Ignore) << ImportStep::CloseDatabase
                                    << ImportOutcome::Completed << false;
    QTest::newRow("commit, abort") << commit << true << int(Abort) << ImportStep::CloseDatabase
                                   << ImportOutcome::Aborted << false;
}

void ImportDriverTest::storeFailure()
{
    QFETCH(LogTableWriter::Write, write);
    QFETCH(bool, forGood);
    QFETCH(int, answer);
    QFETCH(ImportStep, step);
    QFETCH(ImportOutcome, outcome);
    QFETCH(bool, secondFileStored);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    prompt.messageAnswers.enqueue(answer);
    // The second file has more rows than the writer sends in one statement,
    // so a row write happens before its commit.
    QByteArray second;
    QStringList expected{"/p1.htm|10", "/p2.htm|20", "/p3.htm|30"};
    // Makes kGroupRows + 4 rows, more than one statement's worth. Numbers from 10 up keep them
    // apart from rows 1 to 3 of the first file.
    for (int n = 10; n < 14 + LogTableWriter::kGroupRows; ++n) {
        second += Line(n) + "\r\n";
        if (secondFileStored)
            expected.append(QStringLiteral("/p%1.htm|%2").arg(n).arg(n * 10));
    }
    // Stays false while the first file is stored, so that its three rows are committed and must
    // survive each answer.
    bool armed = false;
    int failures = 0;
    // The hook returns an SQLite result code for each attempted write, and 0 lets the write
    // through. It keeps references to local variables, so it must not outlive this function.
    LogTableWriter::InjectFailures([&](LogTableWriter::Write attempted) {
        if (!armed || attempted != write || (!forGood && failures > 0))
            return 0;
        ++failures;
        return SQLITE_FULL;
    });
    // Removes the hook even when a failed QCOMPARE returns early; otherwise later tests would call
    // into variables that are gone. Being declared after armed and failures, it is destroyed
    // before them.
    struct Disarm {
        ~Disarm() { LogTableWriter::InjectFailures(nullptr); }
    } disarm;
    RecordingHandler handler;
    handler.cancelAt = [&](const Report &r) {
        // Progress serves as the trigger: the first report of file 2 arms the failures, and they
        // stay armed from then on.
        armed = armed || r.fileIndex == 2;
        return false;
    };
    const Run run = Import(env, handler,
                           {WriteFile(env, QStringLiteral("a.log"), Line(1) + "\r\n" + Line(2) + "\r\n" + Line(3)),
                            WriteFile(env, QStringLiteral("b.log"), second)});

    QCOMPARE(run.result.outcome, outcome);
    QCOMPARE(StoredRows(run.database), expected);
    QCOMPARE(run.result.storedRows, expected.size());
    if (outcome == ImportOutcome::Completed)
        QCOMPARE(run.result.totalRecords, expected.size());
    QCOMPARE(Indexes(run.database).isEmpty(), outcome == ImportOutcome::Aborted);
    // One question even when the fault is permanent: the remaining rows of the file must not each
    // ask again.
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().buttons, MsgButtons::AbortRetryIgnore);
    // A failed row write is reported against the log file and its position, a failed commit
    // against the database.
    if (step == ImportStep::StoreRow)
        QVERIFY2(prompt.messages.first().text.contains(QStringLiteral("b.log:")), qPrintable(prompt.messages.first().text));
    else
        QVERIFY2(prompt.messages.first().text.contains(run.database), qPrintable(prompt.messages.first().text));
}

// An allocation that fails on the reading thread (a line near the length
// limit) reaches the error report of the calling thread: Ignore skips the rest
// of the file, Retry reads on (here with the memory back).
void ImportDriverTest::readingThreadFailure_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("rows");
    // The lines after the long one are lost with it, so /p2.htm is missing although it could have
    // been read.
    QTest::newRow("ignore") << QList<int>{Ignore} << QStringList{"/p1.htm|10"};
    // The long line itself is then malformed: Ignore skips it.
    QTest::newRow("retry") << QList<int>{Retry, Ignore} << QStringList{"/p1.htm|10", "/p2.htm|20"};
}

void ImportDriverTest::readingThreadFailure()
{
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, rows);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    for (int answer : answers)
        prompt.messageAnswers.enqueue(answer);
    class FreeingHandler : public RecordingHandler {
    public:
        ErrorAction failed(const ImportFailure &failure) override
        {
            // Lifted before the report is passed on, so that neither the report nor a Retry meets
            // the limit again. The variable is atomic because the reading thread uses it too.
            failAllocationsFrom = 0;
            return RecordingHandler::failed(failure);
        }
    } handler;
    // Written before the limit is set, so that preparing the fixture cannot fail. The middle line
    // of 3 MiB is longer than the limit, while the lines around it are far below it.
    const QString path =
        WriteFile(env, QStringLiteral("a.log"), Line(1) + "\r\n" + QByteArray(3 * 1024 * 1024, 'x') + "\r\n" + Line(2));
    // The reader's buffer grows to 2 MiB for the long line.
    failAllocationsFrom = 2 * 1024 * 1024;
    const Run run = Import(env, handler, {path});
    // Cleared again in case no failure was reported; otherwise the limit would carry over into the
    // checks and the tests that follow.
    failAllocationsFrom = 0;
    QCOMPARE(run.result.outcome, ImportOutcome::Completed);
    QCOMPARE(StoredRows(run.database), rows);
    QCOMPARE(prompt.messages.size(), answers.size());
    QVERIFY2(prompt.messages.first().text.startsWith(path + QStringLiteral(":2: ")),
             qPrintable(prompt.messages.first().text));
}

// Runs with a QCoreApplication, so no display is needed; the questions are answered by the
// scripted prompt.
QTEST_GUILESS_MAIN(ImportDriverTest)
#include "ImportDriverTest.moc"
