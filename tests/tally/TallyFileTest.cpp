// The tallies against the file under them: another process writing to it, a
// file renamed over it, entries the page walk does not read and an index out
// of its order. The writers are real processes (the sqlite3 shell), as the
// file's locks are between processes.
#include "TallyFixture.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "analyzer/tally/CrossTally.h"
#include "analyzer/tally/IndexRanges.h"
#include "analyzer/tally/IndexRuns.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/UrlTally.h"
#include "common/ErrorReport.h"
#include "support/TestEnvironment.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

using namespace quilvo;

namespace {

using Counts = std::map<QString, qint64>; // by key in small letters

// The sqlite3 shell's run of script on path: its exit code and what it wrote to stderr.
struct ShellRun {
    int exitCode = -1;
    QByteArray err;
};

// The shell running script on path, started; it reads the script from a
// file, so that it runs while this process does not wait for it.
QProcess *StartShell(const QString &path, const QByteArray &script, QObject *parent)
{
    const QString scriptPath = path + QStringLiteral(".sql");
    QFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        qFatal("cannot write the shell's script");
    file.close();
    auto *shell = new QProcess(parent);
    shell->setStandardInputFile(scriptPath);
    shell->start(QStringLiteral("sqlite3"), {path});
    if (!shell->waitForStarted(5000))
        qFatal("cannot start the sqlite3 shell");
    return shell;
}

ShellRun RunShell(const QString &path, const QByteArray &script)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path});
    shell.write(script);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(10000))
        return {};
    return {shell.exitCode(), shell.readAllStandardError()};
}

// One commit of another process, not waiting for a lock.
ShellRun TryCommit(const QString &path)
{
    return RunShell(path, "INSERT INTO WWW SELECT * FROM WWW WHERE rowid = 1;\n");
}

Counts UrlCounts(const std::vector<UrlCount> &rows)
{
    Counts counts;
    for (const UrlCount &row : rows)
        counts[row.url.toLower()] += row.count;
    return counts;
}

Counts RowTotals(const CrossTable &table)
{
    Counts counts;
    for (const CrossTable::Row &row : table.rows)
        counts[row.key.toLower()] += row.total;
    return counts;
}

qint64 Sum(const Counts &counts)
{
    qint64 sum = 0;
    for (const auto &[key, count] : counts)
        sum += count;
    return sum;
}

// SQLite's own GROUP BY of column over the records up to rowid last, on a
// plain connection (the built-in NOCASE).
Counts GroupBy(const QString &path, const QString &column, qint64 last)
{
    SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadOnly);
    const QByteArray sql =
        QStringLiteral("SELECT %1, COUNT(*) FROM WWW WHERE rowid <= ?1 GROUP BY %1").arg(column).toUtf8();
    SqliteStatement statement = PrepareSql(db.get(), sql.constData(), QStringLiteral("cannot group"));
    sqlite3_bind_int64(statement.get(), 1, last);
    Counts counts;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)));
        counts[key.toLower()] += sqlite3_column_int64(statement.get(), 1);
    }
    return counts;
}

// column's tally of path, counted as the program counts it.
Counts Tally(TallySource &source, const QString &column)
{
    if (column == QStringLiteral("対象URL"))
        return UrlCounts(RunUrlTally(source, {}));
    return RowTotals(RunClientUrlTally(source, {}));
}

// The data rows of a test of both tallies that Tally counts.
void TalliedColumns()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("URL tally") << QStringLiteral("対象URL");
    QTest::newRow("client x URL") << QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ");
}

void Rename(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        qFatal("cannot rename the fixture");
}

} // namespace

class TallyFileTest : public QObject {
    Q_OBJECT
private slots:
    void pageWalkLeavesOtherReadersLocks();
    void tallyBesideWriterIsOneSnapshot_data();
    void tallyBesideWriterIsOneSnapshot();
    void replacedFileKeepsTheOpenedData_data();
    void replacedFileKeepsTheOpenedData();
    void numbersInTheIndexCountedThroughSqlite();
    void indexOutOfOrderReportedInJapanese();
    void writerHoldingTheFileReportedInJapanese();

private:
    test::TestEnvironment env;
};

// The pages are read through the connection's own file: no second descriptor
// whose closing would drop the process's locks. Another process cannot commit
// while the walk runs, nor after it while another connection still reads.
void TallyFileTest::pageWalkLeavesOtherReadersLocks()
{
    const QString path = env.dir() + QStringLiteral("locks.mdb");
    test::MakeRandomFixture(path, 3000, 11);
    TallySource holder(path);
    ExecSql(holder.handle(), "BEGIN; SELECT count(*) FROM WWW;", QStringLiteral("cannot begin"));
    TallySource walker(path);
    qint64 entries = 0;
    ShellRun duringWalk;
    WalkIndexEntries(walker, QStringLiteral("対象URL"), IndexWalkRange{TextBounds{}, {}},
                     [&](const IndexEntry &) {
                         if (entries++ == 0)
                             duringWalk = TryCommit(path);
                     });
    const ShellRun afterWalk = TryCommit(path);
    ExecSql(holder.handle(), "COMMIT", QStringLiteral("cannot commit"));
    QCOMPARE(entries, qint64(3000));
    QVERIFY2(duringWalk.exitCode != 0 && duringWalk.err.contains("locked"), duringWalk.err.constData());
    QVERIFY2(afterWalk.exitCode != 0 && afterWalk.err.contains("locked"), afterWalk.err.constData());
    QCOMPARE(GroupBy(path, QStringLiteral("対象URL"), 1 << 30).size(), size_t(6));
    QCOMPARE(Sum(GroupBy(path, QStringLiteral("対象URL"), 1 << 30)), qint64(3000));
}

void TallyFileTest::tallyBesideWriterIsOneSnapshot_data()
{
    TalliedColumns();
}

// Another process copies the first rows again and again, a commit at a
// time, while the tallies run: each tally is one state of the file (its
// total is the first rows plus whole copies) and equals SQLite's GROUP BY of
// that state.
void TallyFileTest::tallyBesideWriterIsOneSnapshot()
{
    QFETCH(QString, column);
    constexpr qint64 kRows = 60000;
    constexpr qint64 kCopied = 50;
    const QString path = env.dir() + QStringLiteral("written %1.mdb").arg(QTest::currentDataTag());
    test::MakeRandomFixture(path, int(kRows), 17);
    QByteArray script = ".timeout 20000\nPRAGMA synchronous = OFF;\n";
    for (int i = 0; i < 400; ++i)
        script += "INSERT INTO WWW SELECT * FROM WWW WHERE rowid <= " + QByteArray::number(kCopied) + ";\n";
    QProcess *writer = StartShell(path, script, this);
    std::vector<Counts> tallies;
    QElapsedTimer timer;
    timer.start();
    while (writer->state() != QProcess::NotRunning && tallies.size() < 40 && timer.elapsed() < 20000) {
        TallySource source(path);
        tallies.push_back(Tally(source, column));
    }
    QVERIFY(writer->waitForFinished(30000));
    QCOMPARE(writer->exitCode(), 0);
    QVERIFY(tallies.size() > 1);
    for (const Counts &tally : tallies) {
        const qint64 total = Sum(tally);
        QVERIFY2((total - kRows) % kCopied == 0, qPrintable(QStringLiteral("total %1").arg(total)));
        QCOMPARE(tally, GroupBy(path, column, total));
    }
}

void TallyFileTest::replacedFileKeepsTheOpenedData_data()
{
    TalliedColumns();
}

// A file renamed over the one a window has open: the tallies of that window
// count the data it opened, not the new file's.
void TallyFileTest::replacedFileKeepsTheOpenedData()
{
    QFETCH(QString, column);
    const QString path = env.dir() + QStringLiteral("opened %1.mdb").arg(QTest::currentDataTag());
    const QString other = env.dir() + QStringLiteral("other %1.mdb").arg(QTest::currentDataTag());
    test::MakeRandomFixture(path, 4000, 21);
    test::MakeRandomFixture(other, 2500, 22);
    const Counts opened = GroupBy(path, column, 1 << 30);
    const Counts replacing = GroupBy(other, column, 1 << 30);
    const LogDatabase window(path, LogAccess::ReadOnly);
    {
        TallySource source = TallySource::Of(&window, path);
        QCOMPARE(Tally(source, column), opened);
    }
    Rename(other, path);
    TallySource source = TallySource::Of(&window, path);
    QCOMPARE(Tally(source, column), opened);
    TallySource fresh(path);
    QCOMPARE(Tally(fresh, column), replacing);
}

// A file of another program whose URL column has no type holds numbers in
// the URL index; the page walk leaves such a range to SQLite.
void TallyFileTest::numbersInTheIndexCountedThroughSqlite()
{
    const QString path = env.dir() + QStringLiteral("numbers.mdb");
    {
        SqliteHandle db = OpenSqlite(path, SqliteOpen::Create);
        ExecSql(db.get(),
                "CREATE TABLE WWW (ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ TEXT COLLATE NOCASE, ﾕｰｻﾞ名 TEXT COLLATE NOCASE, 接続日時 TEXT,"
                " 送信ﾊﾞｲﾄ INTEGER, ｻｰﾋﾞｽ状態 TEXT COLLATE NOCASE, 操作内容 TEXT COLLATE NOCASE,"
                " 対象URL COLLATE NOCASE, ﾊﾟﾗﾒｰﾀ TEXT COLLATE NOCASE);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                " INSERT INTO WWW SELECT 'h' || (i % 7), '-', '2024-01-01 00:00:00', i, '200', 'GET',"
                " CASE WHEN i % 9 = 0 THEN 404 ELSE 'p' || (i % 23) END, NULL FROM n;"
                "CREATE INDEX 接続日時 ON WWW(接続日時); CREATE INDEX 対象URL ON WWW(対象URL);"
                "CREATE INDEX ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ ON WWW(ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ);",
                QStringLiteral("cannot make the fixture"));
    }
    TallySource source(path);
    const Counts counts = UrlCounts(RunUrlTally(source, {}));
    QCOMPARE(counts.at(QStringLiteral("404")), qint64(5000 / 9));
    QCOMPARE(counts, GroupBy(path, QStringLiteral("対象URL"), 1 << 30));
}

// The URL index written in byte order (by a program whose NOCASE is not
// SQLite's): the walk, from the pages and again through SQLite, names the
// damaged index in Japanese, the technical text after it.
void TallyFileTest::indexOutOfOrderReportedInJapanese()
{
    const QString path = env.dir() + QStringLiteral("byte order.mdb");
    test::MakeRandomFixture(path, 3000, 5);
    {
        SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadWrite);
        const auto bytes = [](void *, int length1, const void *text1, int length2, const void *text2) {
            const int common = std::min(length1, length2);
            const int order = std::memcmp(text1, text2, size_t(common));
            return order != 0 ? order : length1 - length2;
        };
        sqlite3_create_collation_v2(db.get(), "NOCASE", SQLITE_UTF8, nullptr, bytes, nullptr);
        ExecSql(db.get(), "REINDEX 対象URL;", QStringLiteral("cannot reindex"));
    }
    TallySource source(path);
    try {
        IndexRuns runs;
        runs.walk(source, QStringLiteral("対象URL"), IndexWalkRange{TextBounds{}, {}}, 1 << 20);
        QFAIL("an index out of its order was walked");
    } catch (const StepError &error) {
        const QString text = ErrorReportText(error.description(), error.number());
        QVERIFY2(text.startsWith(QStringLiteral("ﾌｧｲﾙの索引「対象URL」が壊れているため")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(the index 対象URL was not walked in its order)")), qPrintable(text));
    }
}

// Another process holds its write lock longer than a reader waits: the
// tally waits the busy timeout, then says why it cannot count, in Japanese.
void TallyFileTest::writerHoldingTheFileReportedInJapanese()
{
    const QString path = env.dir() + QStringLiteral("held.mdb");
    test::MakeRandomFixture(path, 500, 6);
    QProcess *writer = StartShell(path,
                                  "BEGIN EXCLUSIVE;\nINSERT INTO WWW SELECT * FROM WWW WHERE rowid = 1;\n"
                                  "SELECT 'held';\n.shell sleep 4\nCOMMIT;\n",
                                  this);
    QVERIFY(writer->waitForReadyRead(5000));
    QCOMPARE(writer->readAllStandardOutput(), QByteArray("held\n"));
    QElapsedTimer timer;
    timer.start();
    try {
        TallySource source(path);
        RunUrlTally(source, {});
        QFAIL("the tally read a file another process was writing");
    } catch (const StepError &error) {
        const QString text = ErrorReportText(error.description(), error.number());
        QVERIFY2(text.startsWith(QStringLiteral("ほかのﾌﾟﾛｸﾞﾗﾑがﾌｧｲﾙに書き込んでいるため")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("database is locked")), qPrintable(text));
    }
    QVERIFY(timer.elapsed() >= kTallyBusyTimeoutMs - 100);
    QVERIFY(writer->waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TallyFileTest)
#include "TallyFileTest.moc"
