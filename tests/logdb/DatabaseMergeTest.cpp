// GetLogMdb: counts, duplicates, the single-quote directory, refusals,
// cancel, real failures answered Retry, Ignore or Abort, a write-ahead-log
// file and columns in another order.
#include "LogFixture.h"
#include "analyzer/logdb/DatabaseMerge.h"
#include "support/DatabaseQuery.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace quilvo;

namespace {

// Answers as scripted and records every call as a line of text.
class ScriptedMerge final : public MergeHandler {
public:
    // Filled in the order the merge calls back, so a test can compare the whole exchange at once.
    QStringList calls;
    bool cancelAtSecond = false; // 中止 pressed while the second file is reported
    bool confirm = true;
    bool stopOnRefusal = false;
    // Runs inside report, after the line is recorded. Tests use it to change a file between its
    // check and its insert.
    std::function<void(int counter, bool merged)> onReport;
    // While this is empty, failed answers Abort, so a failure a test did not expect ends the
    // merge.
    std::function<ErrorAction(const MergeFailure &)> onFailed;

    bool report(int counter, int total, const QString &path, bool merged) override
    {
        // Only the file name is kept, so the expected text does not depend on the test directory.
        // merged prints as 0 or 1: "report 1/2 a.mdb 0" comes before the rows go in, "report 1/2
        // a.mdb 1" after.
        calls.append(QStringLiteral("report %1/%2 %3 %4").arg(counter).arg(total).arg(QFileInfo(path).fileName()).arg(merged));
        if (onReport)
            onReport(counter, merged);
        // True asks for a cancel. It is given only for the report before the second file's rows;
        // the merge then asks confirmCancel whether to stop.
        return cancelAtSecond && counter == 2 && !merged;
    }
    bool confirmCancel() override
    {
        calls.append(QStringLiteral("confirm"));
        return confirm;
    }
    bool refused(const QString &path, MdbKind kind) override
    {
        calls.append(QStringLiteral("refused %1 %2").arg(QFileInfo(path).fileName()).arg(static_cast<int>(kind)));
        // True ends the merge as Cancelled with the rows so far; false skips this file and goes on
        // with the next.
        return stopOnRefusal;
    }
    ErrorAction failed(const MergeFailure &failure) override
    {
        // The mask reduces an extended SQLite code to its primary one: SQLITE_CANTOPEN_ISDIR, 526,
        // becomes 526 & 0xff = 14, SQLITE_CANTOPEN. The expected texts can then use the primary
        // constants.
        calls.append(QStringLiteral("failed %1 %2 %3")
                         .arg(static_cast<int>(failure.step))
                         .arg(QFileInfo(failure.path).fileName())
                         .arg(failure.number & 0xff));
        return onFailed ? onFailed(failure) : ErrorAction::Abort;
    }
};

qint64 Rows(const QString &path)
{
    // COUNT(*) gives one row even for an empty table, so 0 means no records and -1 means the query
    // returned nothing.
    const QStringList count = test::Query(path, "SELECT COUNT(*) FROM WWW");
    return count.isEmpty() ? -1 : count.first().toLongLong();
}

QStringList Indexes(const QString &path)
{
    // Sorted by name, so two files compare equal whatever order their indexes were built in.
    return test::Query(path, "SELECT name FROM sqlite_schema WHERE type = 'index' ORDER BY name");
}

// Every row as text, in stored order.
QStringList AllRows(const QString &path)
{
    // In SQL, || with a NULL operand gives NULL for the whole row. That does not arise here,
    // because MakeLogFile fills all eight columns. Ordering by rowid lets a merged file be
    // compared with the source lists joined end to end.
    return test::Query(path, "SELECT ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ||'|'||ﾕｰｻﾞ名||'|'||接続日時||'|'||送信ﾊﾞｲﾄ||'|'||ｻｰﾋﾞｽ状態||'|'||"
                             "操作内容||'|'||対象URL||'|'||ﾊﾟﾗﾒｰﾀ FROM WWW ORDER BY rowid");
}

// Runs sql on the file at path; fails the test on an error.
void Exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        QFAIL(error);
}

// A copy of the rows of source in a table WWW with the eight columns in
// reverse order (same names), or named a..h in the usual order when foreign.
QString MakeReorderedFile(const QString &path, const QString &source, bool foreign)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QStringList names = LogColumnNames();
    if (!foreign)
        std::reverse(names.begin(), names.end());
    const QString sourceColumns = names.join(QLatin1Char(','));
    const QString columns = foreign ? QStringLiteral("a,b,c,d,e,f,g,h") : sourceColumns;
    const QString sql = QStringLiteral("ATTACH '%1' AS source; CREATE TABLE WWW(%2);"
                                       "INSERT INTO WWW SELECT %3 FROM source.WWW; DETACH source;")
                            .arg(source, columns, sourceColumns);
    Exec(db, sql.toUtf8().constData());
    sqlite3_close(db);
    return path;
}

} // namespace

class DatabaseMergeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mergesTwoFiles();
    void fileWithItselfDoubles();
    void singleQuoteDirectory();
    void refused_data();
    void refused();
    void nothingMerged();
    void cancel_data();
    void cancel();
    void failingInsert_data();
    void failingInsert();
    void damagedFileInCheck();
    void vanishedFileIsNotCreated();
    void writeAheadLogRowsKept();
    void columnOrder_data();
    void columnOrder();

private:
    test::TestEnvironment env;
    QString a, b, standard, other, working;
};

void DatabaseMergeTest::initTestCase()
{
    // 300 rows from 10.1.x.y, one a second from 2024-01-01 00:00:00. b starts ten days later with
    // tag 2, so the periods do not overlap and each row shows which file it came from.
    a = test::MakeLogFile(env.dir() + QStringLiteral("a.mdb"), 300, 1, 0);
    b = test::MakeLogFile(env.dir() + QStringLiteral("b.mdb"), 500, 2, 10);
    // Fourteen fields in WWW make this kind 1; the lower-case table name in the next file makes it
    // kind 0. Both are valid SQLite files, so they are refused and do not count as failures.
    standard = test::MakeSqliteFile(env.dir() + QStringLiteral("std.mdb"), "CREATE TABLE WWW(a,b,c,d,e,f,g,h,i,j,k,l,m,n);");
    other = test::MakeSqliteFile(env.dir() + QStringLiteral("other.mdb"), "CREATE TABLE www(a,b,c,d,e,f,g,h);");
    // Shared by most tests and not removed between them, so a merge may find the result of an
    // earlier one here and has to replace it.
    working = env.dir() + QStringLiteral("log1.mdb");
}

void DatabaseMergeTest::mergesTwoFiles()
{
    // These bytes are not a database, so a merge that opened the existing file and added to it
    // would fail.
    test::WriteBytes(working, "left by an earlier session");
    ScriptedMerge handler;
    const MergeResult result = GetLogMdb({a, b}, working, handler);
    QCOMPARE(result.outcome, MergeOutcome::Completed);
    QCOMPARE(result.merged, 2);
    // Exactly two reports a file, with no refusal, failure or question between them.
    QCOMPARE(handler.calls, (QStringList{"report 1/2 a.mdb 0", "report 1/2 a.mdb 1", "report 2/2 b.mdb 0",
                                         "report 2/2 b.mdb 1"}));
    QCOMPARE(AllRows(working), AllRows(a) + AllRows(b));
    // The same file as an import makes: the three indexes, a sound file.
    QCOMPARE(Indexes(working), Indexes(a));
    QCOMPARE(Indexes(working).size(), 3);
    QCOMPARE(test::Query(working, "PRAGMA integrity_check"), QStringList{"ok"});
    // 300 + 500 = 800 records. The period has to run from a's first access to b's last, which
    // shows that it was taken over both files.
    const LoadedData loaded = ReadLoadedData(working);
    QCOMPARE(loaded.totalRecords, 800);
    QCOMPARE(loaded.period->first, ReadLoadedData(a).period->first);
    QCOMPARE(loaded.period->last, ReadLoadedData(b).period->last);
    // Neither a rollback journal nor a partly built file may remain beside the result.
    QVERIFY(!QFile::exists(working + QStringLiteral("-journal")));
    QVERIFY(!QFile::exists(working + QStringLiteral(".part")));
}

void DatabaseMergeTest::fileWithItselfDoubles()
{
    ScriptedMerge handler;
    // A path listed repeatedly is merged each time it occurs: three entries of 300 rows give 900,
    // with no duplicates removed.
    const MergeResult result = GetLogMdb({a, a, a}, working, handler);
    QCOMPARE(result.outcome, MergeOutcome::Completed);
    QCOMPARE(result.merged, 3);
    QCOMPARE(AllRows(working), AllRows(a) + AllRows(a) + AllRows(a));
    QCOMPARE(Rows(a), 300); // the source is only read
}

void DatabaseMergeTest::singleQuoteDirectory()
{
    // The quote stands in the directory, in one source name and in the target name. Placed
    // unescaped in a quoted SQL string, it would end the string early.
    const QString dir = env.dir() + QStringLiteral("O'Brien's logs/");
    QVERIFY(QDir().mkpath(dir));
    const QString first = test::MakeLogFile(dir + QStringLiteral("jan's.mdb"), 40, 3);
    const QString second = test::MakeLogFile(dir + QStringLiteral("feb.mdb"), 60, 4);
    ScriptedMerge handler;
    const QString target = dir + QStringLiteral("log'1.mdb");
    const MergeResult result = GetLogMdb({first, second, second}, target, handler);
    QCOMPARE(result.outcome, MergeOutcome::Completed);
    // 40 + 60 + 60 = 160, as the second file is listed twice.
    QCOMPARE(Rows(target), 160);
}

void DatabaseMergeTest::refused_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("skipped") << false;
    QTest::newRow("stopping") << true;
}

void DatabaseMergeTest::refused()
{
    QFETCH(bool, stop);
    ScriptedMerge handler;
    handler.stopOnRefusal = stop;
    const MergeResult result = GetLogMdb({a, standard, other, b}, working, handler);
    if (stop) {
        QCOMPARE(result.outcome, MergeOutcome::Cancelled);
        QCOMPARE(result.merged, 1);
        // A refused file gets no report before the refusal, and b, last in the list, is never
        // reached.
        QCOMPARE(handler.calls, (QStringList{"report 1/4 a.mdb 0", "report 1/4 a.mdb 1", "refused std.mdb 1"}));
        QCOMPARE(Rows(working), 300); // the rows merged so far
    } else {
        QCOMPARE(result.outcome, MergeOutcome::Completed);
        QCOMPARE(result.merged, 2);
        // A skipped file still gets its closing report with 1, so the counter runs on to 4/4. That
        // 1 means the file is dealt with, not that rows were added; result.merged counts only a
        // and b.
        QCOMPARE(handler.calls, (QStringList{"report 1/4 a.mdb 0", "report 1/4 a.mdb 1", "refused std.mdb 1",
                                             "report 2/4 std.mdb 1", "refused other.mdb 0", "report 3/4 other.mdb 1",
                                             "report 4/4 b.mdb 0", "report 4/4 b.mdb 1"}));
        QCOMPARE(AllRows(working), AllRows(a) + AllRows(b));
        QCOMPARE(Indexes(working).size(), 3);
    }
}

// No file could be merged: no working file (an earlier one is gone too).
void DatabaseMergeTest::nothingMerged()
{
    test::WriteBytes(working, "left by an earlier session");
    ScriptedMerge handler;
    const MergeResult result = GetLogMdb({standard, other}, working, handler);
    // Both files are refused and skipped, so the end of the list is reached, yet the outcome is
    // not Completed.
    QCOMPARE(result.outcome, MergeOutcome::NothingMerged);
    QCOMPARE(result.merged, 0);
    QVERIFY(!QFile::exists(working));
}

void DatabaseMergeTest::cancel_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("went on") << false;
}

// 中止 while the second of three files is reported: confirmed, it stops before
// that file; answered No, the merge goes on.
void DatabaseMergeTest::cancel()
{
    QFETCH(bool, confirm);
    ScriptedMerge handler;
    handler.cancelAtSecond = true;
    handler.confirm = confirm;
    const MergeResult result = GetLogMdb({a, b, a}, working, handler);
    QVERIFY(handler.calls.contains(QStringLiteral("confirm")));
    if (confirm) {
        QCOMPARE(result.outcome, MergeOutcome::Cancelled);
        QCOMPARE(result.merged, 1);
        QCOMPARE(AllRows(working), AllRows(a));
    } else {
        QCOMPARE(result.outcome, MergeOutcome::Completed);
        QCOMPARE(result.merged, 3);
        // 300 + 500 + 300 = 1100: after the No, the second file is inserted as well as the third.
        QCOMPARE(Rows(working), 1100);
    }
}

// A file that passed the check is truncated before its rows are inserted:
// the insert fails with SQLITE_CORRUPT. Retry (after the file is mended)
// inserts it, Ignore skips it, Abort ends the merge with the rows merged before.
void DatabaseMergeTest::failingInsert_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("outcome");
    // The expected rows come from files of 300, 5000 and 500: all three give 5800, without the
    // damaged one 800, and only the first 300.
    QTest::newRow("retry") << static_cast<int>(ErrorAction::Retry) << 5800
                           << static_cast<int>(MergeOutcome::Completed);
    QTest::newRow("ignore") << static_cast<int>(ErrorAction::Ignore) << 800
                            << static_cast<int>(MergeOutcome::Completed);
    QTest::newRow("abort") << static_cast<int>(ErrorAction::Abort) << 300 << static_cast<int>(MergeOutcome::Aborted);
}

void DatabaseMergeTest::failingInsert()
{
    QFETCH(int, answer);
    QFETCH(int, rows);
    QFETCH(int, outcome);
    // Made anew for each data row, since the previous one may leave it truncated. With 5000 rows
    // it spans many pages, so half of it keeps a valid header but lacks later pages.
    const QString victim = test::MakeLogFile(env.dir() + QStringLiteral("victim.mdb"), 5000, 5);
    const QByteArray sound = test::ReadBytes(victim);
    ScriptedMerge handler;
    // The report before the insert comes after the check has passed, so damage done here is met by
    // the insert.
    handler.onReport = [&](int counter, bool merged) {
        if (counter == 2 && !merged)
            test::WriteBytes(victim, sound.left(sound.size() / 2));
    };
    handler.onFailed = [&](const MergeFailure &failure) {
        const auto action = static_cast<ErrorAction>(answer);
        if (action == ErrorAction::Retry)
            test::WriteBytes(victim, sound);
        // Any step other than the insert is answered Abort, so a failure elsewhere cannot pass for
        // the case under test. For Retry the bytes must be back before this returns, or the same
        // insert would fail again.
        return failure.step == MergeStep::InsertRows ? action : ErrorAction::Abort;
    };
    const MergeResult result = GetLogMdb({a, victim, b}, working, handler);
    // One failure only, also with Retry: the second attempt has to succeed.
    QCOMPARE(handler.calls.filter(QStringLiteral("failed")),
             QStringList{QStringLiteral("failed 2 victim.mdb %1").arg(SQLITE_CORRUPT)});
    QCOMPARE(static_cast<int>(result.outcome), outcome);
    // An insert that broke off must leave none of victim's rows behind, so the count is made up of
    // whole files.
    QCOMPARE(Rows(working), rows);
    QCOMPARE(test::Query(working, "PRAGMA integrity_check"), QStringList{"ok"});
    if (result.outcome == MergeOutcome::Completed)
        QCOMPARE(Indexes(working).size(), 3);
}

// A file that is not a database among several fails the check with SQLite's
// code through the error report; Ignore skips it.
void DatabaseMergeTest::damagedFileInCheck()
{
    const QString text = env.dir() + QStringLiteral("text.mdb");
    // 22 bytes repeated 300 times give 6600, more than SQLite's 100-byte header. The file is
    // therefore judged by its content; one of zero bytes would count as an empty database.
    test::WriteBytes(text, QByteArray("not a database at all\n").repeated(300));
    ScriptedMerge handler;
    handler.onFailed = [](const MergeFailure &) { return ErrorAction::Ignore; };
    const MergeResult result = GetLogMdb({text, a}, working, handler);
    QCOMPARE(result.outcome, MergeOutcome::Completed);
    QCOMPARE(result.merged, 1);
    // Step 0 is the check. It fails before the file is reported, so this is the first call of all.
    QCOMPARE(handler.calls.first(), QStringLiteral("failed 0 text.mdb %1").arg(SQLITE_NOTADB));
    QCOMPARE(AllRows(working), AllRows(a));
}

// A file removed after its check: ATTACH must not create an empty database
// in its place.
void DatabaseMergeTest::vanishedFileIsNotCreated()
{
    const QString gone = test::MakeLogFile(env.dir() + QStringLiteral("gone.mdb"), 10);
    ScriptedMerge handler;
    handler.onReport = [&](int counter, bool merged) {
        // By now the check has passed, so only the insert step can notice that the file is gone.
        if (counter == 2 && !merged)
            QFile::remove(gone);
    };
    handler.onFailed = [](const MergeFailure &) { return ErrorAction::Ignore; };
    const MergeResult result = GetLogMdb({a, gone}, working, handler);
    QCOMPARE(result.merged, 1);
    // SQLite creates a missing file by default when it opens one. SQLITE_CANTOPEN shows that the
    // attach was made without that permission.
    QCOMPARE(handler.calls.filter(QStringLiteral("failed")),
             QStringList{QStringLiteral("failed 2 gone.mdb %1").arg(SQLITE_CANTOPEN)});
    QVERIFY(!QFile::exists(gone));
    QCOMPARE(Rows(working), 300);
}

// A first file in write-ahead-log mode whose last rows are still only in its
// log (its writer keeps it open, so nothing moved them into the file): the
// merge has them, and the working file is left in rollback-journal mode.
void DatabaseMergeTest::writeAheadLogRowsKept()
{
    const QString walFile = test::MakeLogFile(env.dir() + QStringLiteral("wal.mdb"), 100, 6);
    sqlite3 *writer = test::DoubleRowsInWriteAheadLog(walFile);
    QVERIFY(writer);
    QVERIFY(QFileInfo(walFile + QStringLiteral("-wal")).size() > 0);
    ScriptedMerge handler;
    const MergeResult result = GetLogMdb({walFile, b}, working, handler);
    QCOMPARE(result.outcome, MergeOutcome::Completed);
    QCOMPARE(Rows(walFile), 200);
    QCOMPARE(AllRows(working), AllRows(walFile) + AllRows(b));
    sqlite3_close(writer);
    QCOMPARE(test::Query(working, "PRAGMA journal_mode"), QStringList{"delete"});
    QCOMPARE(test::Query(working, "PRAGMA integrity_check"), QStringList{"ok"});
    QVERIFY(!QFile::exists(working + QStringLiteral("-wal")));
}

// A file whose WWW has the eight names in another order: its values land in
// the columns of their names, first or later. Other names: by position.
void DatabaseMergeTest::columnOrder_data()
{
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<bool>("first");
    QTest::newRow("reordered first") << false << true;
    QTest::newRow("reordered later") << false << false;
    QTest::newRow("foreign names later: by position") << true << false;
}

void DatabaseMergeTest::columnOrder()
{
    QFETCH(bool, foreign);
    QFETCH(bool, first);
    const QString odd = MakeReorderedFile(env.dir() + QStringLiteral("odd.mdb"), b, foreign);
    ScriptedMerge handler;
    const MergeResult result = GetLogMdb(first ? QStringList{odd, a} : QStringList{a, odd}, working, handler);
    QCOMPARE(result.outcome, MergeOutcome::Completed);
    QCOMPARE(result.merged, 2);
    QCOMPARE(AllRows(working), first ? AllRows(b) + AllRows(a) : AllRows(a) + AllRows(b));
}

QTEST_GUILESS_MAIN(DatabaseMergeTest)
#include "DatabaseMergeTest.moc"
