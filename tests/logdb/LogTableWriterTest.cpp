/*
 * Exercises the batch writer end to end: a test makes a database file, appends rows, and reads the
 * table back through a second connection as typed text. Rows count as pending until commit(), the
 * destructor or a full kCommitRows moves them to committed, and the tests hold those two counters
 * against what the file contains. The later tests make the target unusable, let a write fail half
 * way, and end the transaction the rows were written in. The writer has to leave its scope, or
 * commit, before a dump can see its rows.
 */
#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogSchema.h"
#include "common/ErrorReport.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <sqlite3.h>
#include <string>
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace quilvo;

namespace {

// Every row of WWW in stored order, each value as "type:text".
QStringList Dump(const QString &path)
{
    // A connection of its own, so it sees committed rows only, even while a writer on the same
    // file is still open, as in roundTrip.
    LogDatabase db(path, LogAccess::ReadOnly);
    QSqlQuery query(db.database());
    QString columns;
    // typeof keeps apart what the text alone would not: a NULL comes out as "null:" and an empty
    // text as "text:", since ifnull turns both into an empty value.
    for (const QString &name : LogColumnNames())
        columns += QStringLiteral("%1typeof(%2) || ':' || ifnull(%2, '')").arg(columns.isEmpty() ? "" : ", ", name);
    if (!query.exec(QStringLiteral("SELECT %1 FROM WWW ORDER BY rowid").arg(columns)))
        qFatal("%s", qPrintable(query.lastError().text()));
    QStringList rows;
    while (query.next()) {
        QStringList values;
        // The eight columns of WWW; the count has to match LogColumnNames(), which built the
        // SELECT.
        for (int i = 0; i < 8; ++i)
            values.append(query.value(i).toString());
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

// The text fields are views. They point at string literals here, which live as long as the
// program, so the row can be returned by value.
LogRow JapaneseRow()
{
    LogRow row;
    row.clientAddress = "192.168.0.10";
    row.userName = "山田";
    row.accessTime = "2024-02-29 23:59:58";
    // Larger than 32 bits can hold (4,294,967,295), so a byte count narrowed on its way to the
    // file would show in the dump.
    row.bytes = 5'000'000'000;
    row.status = "404 ﾌｧｲﾙが見つかりません";
    row.method = "GET";
    row.url = "/日本語/ﾍﾟｰｼﾞ.htm";
    row.parameters = "q=検索&x=1";
    return row;
}

// What Dump gives for JapaneseRow(). The two must change together, in the column order of
// LogColumnNames().
const QString japaneseDump = QStringLiteral(
    "text:192.168.0.10|text:山田|text:2024-02-29 23:59:58|integer:5000000000|text:404 ﾌｧｲﾙが見つかりません|"
    "text:GET|text:/日本語/ﾍﾟｰｼﾞ.htm|text:q=検索&x=1");

} // namespace

class LogTableWriterTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void emptyValues();
    void destructorCommits();
    void unusableTarget_data();
    void unusableTarget();
    void failedWriteKeepsCommittedRows_data();
    void failedWriteKeepsCommittedRows();
    void ownersTransactionEndedStoresNothing();

private:
    test::TestEnvironment env;
    // The two data rows of failedWriteKeepsCommittedRows use the same name, so this relies on
    // MakeLogMdb starting with an empty table even when the file exists.
    QString freshDb(const QString &name)
    {
        const QString path = env.dir() + name;
        MakeLogMdb(path);
        return path;
    }
};

// Rows pass through batches of many rows, the remainder through single
// inserts, and a row larger than a batch's buffer directly: all keep their
// order and bytes.
void LogTableWriterTest::roundTrip()
{
    const QString path = freshDb(QStringLiteral("roundtrip.mdb"));
    LogTableWriter writer(path);
    const int count = 40;
    // The views point into a buffer that is overwritten right after each append.
    std::string buffer;
    for (int i = 0; i < count; ++i) {
        buffer = "10.0.0." + std::to_string(i);
        LogRow row = JapaneseRow();
        row.clientAddress = buffer;
        writer.append(row);
        buffer.assign(buffer.size(), '#');
    }
    const std::string huge(100'000, 'p');
    LogRow large = JapaneseRow();
    large.parameters = huge;
    writer.append(large);
    // A small row after the huge one: it must land behind it, and the huge one behind the 40 rows
    // still buffered when it arrived.
    writer.append(JapaneseRow());
    QCOMPARE(writer.rowsPending(), count + 2);
    writer.commit();
    QCOMPARE(writer.rowsCommitted(), count + 2);
    QCOMPARE(writer.rowsPending(), 0);

    // The writer is still open here, so these rows are visible because of commit() and not because
    // of the destructor.
    const QStringList rows = Dump(path);
    QCOMPARE(rows.size(), count + 2);
    for (int i = 0; i < count; ++i) {
        // replace() changes the string it is called on, so each expected text starts from a copy
        // of the constant.
        const QString expected =
            QString(japaneseDump).replace(QStringLiteral("192.168.0.10"), QStringLiteral("10.0.0.%1").arg(i));
        QCOMPARE(rows[i], expected);
    }
    QCOMPARE(rows[count], QString(japaneseDump).replace(QStringLiteral("q=検索&x=1"), QString::fromStdString(huge)));
    QCOMPARE(rows[count + 1], japaneseDump);
}

void LogTableWriterTest::emptyValues()
{
    const QString path = freshDb(QStringLiteral("empty-values.mdb"));
    {
        LogTableWriter writer(path);
        // No field is set. The closing brace below runs the destructor, which commits the row
        // before Dump opens the file.
        writer.append(LogRow{});
    }
    // Empty texts stay empty texts; a missing access time is NULL, not a date.
    QCOMPARE(Dump(path), QStringList{QStringLiteral("text:|text:|null:|integer:0|text:|text:|text:|text:")});
}

// commit() is not called: leaving the scope alone must store both rows.
void LogTableWriterTest::destructorCommits()
{
    const QString path = freshDb(QStringLiteral("cancelled.mdb"));
    {
        LogTableWriter writer(path);
        writer.append(JapaneseRow());
        writer.append(JapaneseRow());
    }
    QCOMPARE(Dump(path), (QStringList{japaneseDump, japaneseDump}));
}

void LogTableWriterTest::unusableTarget_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing directory") << "no/such/dir/log1.mdb";
    QTest::newRow("missing file") << "absent.mdb";
    QTest::newRow("directory") << "adir";
    QTest::newRow("database without WWW") << "other.mdb";
    QTest::newRow("read-only file") << "readonly.mdb";
}

// The constructor itself has to throw, before a row is appended, and its message has to name the
// path. The two missing targets need no preparation.
void LogTableWriterTest::unusableTarget()
{
    QFETCH(QString, name);
    const QString path = env.dir() + name;
    if (name == QLatin1String("adir")) {
        QDir(env.path()).mkdir(name);
    } else if (name == QLatin1String("other.mdb")) {
        // The query and the connection end with this block, so the writer below meets a closed
        // file that merely lacks the table.
        LogDatabase db(freshDb(name), LogAccess::ReadWrite);
        QSqlQuery query(db.database());
        QVERIFY(query.exec(QStringLiteral("DROP TABLE WWW")));
    } else if (name == QLatin1String("readonly.mdb")) {
#ifdef Q_OS_UNIX
        // Permission bits do not stop root, so the writer would open the file and the case would
        // fail for no fault of its own.
        if (geteuid() == 0)
            QSKIP("root writes to read-only files");
#endif
        freshDb(name);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    }
    try {
        LogTableWriter writer(path);
        QFAIL("no StepError");
    } catch (const StepError &error) {
        QVERIFY2(error.description().contains(path), qPrintable(error.description()));
    }
    // A refused target must not leave a rollback journal beside it.
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
}

// A write that fails half way (here: a file-size limit, as a full disk would)
// rolls the file back to the rows committed before, never further; the rows
// not committed are then written again (retry) or given up (drop).
void LogTableWriterTest::failedWriteKeepsCommittedRows_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("retry") << true;
    QTest::newRow("drop") << false;
}

void LogTableWriterTest::failedWriteKeepsCommittedRows()
{
#ifndef Q_OS_LINUX
    QSKIP("needs setrlimit(RLIMIT_FSIZE)");
#else
    QFETCH(bool, retry);
    const QString path = freshDb(QStringLiteral("full.mdb"));
    // Fewer than kCommitRows, or the writer would commit a second time by itself. Yet the rows
    // hold over 100 bytes of text each, so 5000 of them need far more than the 16 KiB granted
    // below.
    const int pending = 5000;
    {
        LogTableWriter writer(path);
        for (int i = 0; i < LogTableWriter::kCommitRows + pending; ++i)
            writer.append(JapaneseRow());
        // The loop never called commit(): the writer did so itself when kCommitRows rows had
        // gathered, and the other 5000 are pending.
        QCOMPARE(writer.rowsCommitted(), LogTableWriter::kCommitRows);
        const qint64 committedSize = QFileInfo(path).size();

        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        // The default action of SIGXFSZ ends the process. Ignored, it lets the write return an
        // error that the writer can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit goes down, because a process without privileges could not raise a
        // lowered hard limit again.
        small.rlim_cur = static_cast<rlim_t>(committedSize + 16 * 1024);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        bool thrown = false;
        try {
            writer.commit();
        } catch (const StepError &error) {
            // Noted here and checked only after the limit and the signal handler are back, since a
            // failing check leaves the function at once.
            thrown = true;
            QVERIFY2(error.description().contains(path), qPrintable(error.description()));
        }
        // Has to come before the retry, which would otherwise run into the same limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(thrown);
        QCOMPARE(writer.rowsCommitted(), LogTableWriter::kCommitRows);
        // The failed commit keeps its 5000 rows in the writer, which is what makes a retry
        // possible.
        QCOMPARE(writer.rowsPending(), pending);

        if (retry)
            writer.commit();
        else
            writer.dropPending();
        // The writer must still be usable after either way out. The destructor commits this row,
        // the "+ 1" in the count below.
        writer.append(JapaneseRow());
    }
    const QStringList rows = Dump(path);
    QCOMPARE(rows.size(), LogTableWriter::kCommitRows + (retry ? pending : 0) + 1);
    // Equal counts mean that no stored row was cut short or altered by the failed write.
    QCOMPARE(rows.count(japaneseDump), rows.size());
#endif
}

// Rows written inside an owner's transaction that the engine rolled back
// (as it may on a full disk) are refused, never stored on their own.
void LogTableWriterTest::ownersTransactionEndedStoresNothing()
{
    const QString path = freshDb(QStringLiteral("owned.mdb"));
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The owner opens the transaction before the writer is made on its connection.
    QCOMPARE(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogTableWriter writer(db, path);
        writer.append(JapaneseRow());
        // Inside an owner's transaction this must not end it: the ROLLBACK below succeeds only
        // while that transaction is still open.
        writer.commit();
        QCOMPARE(sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        writer.append(JapaneseRow());
        // After the rollback the connection is in autocommit mode, where an insert would be stored
        // at once; the writer has to notice and throw instead.
        QVERIFY_THROWS_EXCEPTION(StepError, writer.commit());
        // Otherwise the destructor would find the refused row still pending and try to commit it.
        writer.dropPending();
    }
    // The connection belongs to the test and is closed only after the writer using it is gone.
    sqlite3_close(db);
    QCOMPARE(Dump(path), QStringList());
}

QTEST_GUILESS_MAIN(LogTableWriterTest)
#include "LogTableWriterTest.moc"
