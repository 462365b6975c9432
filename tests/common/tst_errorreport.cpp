// The error report's words: each error a user meets in Japanese with the
// technical detail after it, the file error numbers the open, read and write
// sites give, and the report RunStep shows.
#include "analyzer/import/LogFileCheck.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/SafeFileCopy.h"
#include "analyzer/output/CsvTextFile.h"
#include "common/ErrorReport.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/WithoutAccessOverride.h"
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <unistd.h>

using namespace quilvo;

// Follows a failure from the call that fails to the text a user reads: a number is taken from the
// file or SQLite error, travels with a description in a StepError, and ErrorReportText picks the
// sentence by that number and puts the description below it in parentheses. Slots ending in _data
// fill a table, and Qt Test runs the slot of the same name once per row. Slots that touch the disk
// make their own temporary folder, so none depends on what another left behind.
class TestErrorReport : public QObject {
    Q_OBJECT
private slots:
    void reportText_data();
    void reportText();
    void fileErrorNumber_data();
    void fileErrorNumber();
    void openSitesGiveTheNumber_data();
    void openSitesGiveTheNumber();
    void writeSitesRefused_data();
    void writeSitesRefused();
    void unfinishedWriteIsNotARefusal();
    void runStepReportsInJapanese();

private:
    // No slot names it; as a member it is built before the first slot runs and destroyed after the
    // last.
    quilvo::test::TestEnvironment m_env;
};

void TestErrorReport::reportText_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    // The same detail serves nearly every row, even where it contradicts the expected sentence,
    // which shows that the number alone selects the words.
    const QString detail = QStringLiteral("cannot open /logs/a.log: No such file or directory");
    const auto with = [&detail](const char *words) { return QString::fromUtf8(words) + "\n(" + detail + ")"; };
    QTest::newRow("file not found") << detail << file_error::kNotFound << with("指定されたファイルが見つかりません。");
    QTest::newRow("folder not found") << detail << file_error::kPathNotFound << with("指定されたパスが見つかりません。");
    QTest::newRow("access denied") << detail << file_error::kAccessDenied << with("アクセスが拒否されました。");
    QTest::newRow("empty file") << detail << kInputPastEndOfFile << with("ファイルが空です。");
    QTest::newRow("read error") << detail << file_error::kDeviceIo
                                << with("I/O デバイス エラーが発生したため、要求を実行できませんでした。");
    // From here the numbers are SQLite result codes; they share one int parameter with the
    // file_error values, so codes with different sentences must stay distinct.
    QTest::newRow("disk full") << detail << SQLITE_FULL << with("ディスクに十分な空き領域がありません。");
    QTest::newRow("database busy") << detail << SQLITE_BUSY
                                   << with("プロセスはファイルにアクセスできません。別のプロセスが使用中です。");
    // An extended SQLite code holds its primary code in the low byte: 262 is 6 + (1 << 8), so it
    // must read like SQLITE_LOCKED (6).
    QTest::newRow("database locked, extended code") << detail << SQLITE_LOCKED_SHAREDCACHE
                                                    << with("プロセスはファイルにアクセスできません。別のプロセスが使用中です。");
    QTest::newRow("database corrupt, extended code")
        << detail << SQLITE_CORRUPT_INDEX << with("ファイルまたはディレクトリが壊れているため、読み取ることができません。");
    QTest::newRow("not a database") << detail << SQLITE_NOTADB << with("このﾌﾟﾛｸﾞﾗﾑのﾃﾞｰﾀﾍﾞｰｽﾌｧｲﾙではありません。");
    QTest::newRow("read-only database") << detail << SQLITE_READONLY << with("アクセスが拒否されました。");
    QTest::newRow("write error, extended code")
        << detail << SQLITE_IOERR_WRITE << with("I/O デバイス エラーが発生したため、要求を実行できませんでした。");
    QTest::newRow("out of memory") << detail << SQLITE_NOMEM << with("このコマンドを実行するのに十分な記憶域がありません。");
    // With an empty description neither the line break nor the parentheses may appear.
    QTest::newRow("words without detail") << QString() << file_error::kNotFound
                                          << QStringLiteral("指定されたファイルが見つかりません。");
    QTest::newRow("no number: unexpected") << detail << 0 << with("予期しないエラーが発生しました。");
    // 2067 is 19 + (8 << 8), a constraint error. It has no sentence of its own, so it falls to the
    // same words as number 0.
    QTest::newRow("other database error: unexpected")
        << detail << SQLITE_CONSTRAINT_UNIQUE << with("予期しないエラーが発生しました。");
}

void TestErrorReport::reportText()
{
    QFETCH(QString, description);
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(ErrorReportText(description, number), text);
}

void TestErrorReport::fileErrorNumber_data()
{
    QTest::addColumn<QString>("name"); // under a temporary folder holding "log.txt" and "sub/"
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<int>("number");
    // This row and the next both name an absent file; only the existence of the parent folder
    // separates the two numbers.
    QTest::newRow("missing file") << "absent.log" << false << file_error::kNotFound;
    QTest::newRow("missing folder") << "nowhere/absent.log" << false << file_error::kPathNotFound;
    QTest::newRow("a folder") << "sub" << false << file_error::kAccessDenied;
    QTest::newRow("no read permission") << "log.txt" << true << file_error::kAccessDenied;
}

void TestErrorReport::fileErrorNumber()
{
    QFETCH(QString, name);
    QFETCH(bool, unreadable);
    QFETCH(int, number);
    // Root ignores permission bits, so the open that has to fail below would succeed.
    if (unreadable && geteuid() == 0)
        QSKIP("root reads files without read permission");
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFile log(dir.filePath(QStringLiteral("log.txt")));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("x\n");
    log.close();
    if (unreadable)
        QVERIFY(log.setPermissions(QFileDevice::WriteOwner));
    // FileErrorNumber is asked only after a failed open, so each row must make this open fail.
    QFile file(dir.filePath(name));
    QVERIFY(!file.open(QIODevice::ReadOnly));
    QCOMPARE(FileErrorNumber(file), number);
}

void TestErrorReport::openSitesGiveTheNumber_data()
{
    QTest::addColumn<int>("site");
    QTest::newRow("file check") << 0;
    QTest::newRow("saved database") << 1;
}

void TestErrorReport::openSitesGiveTheNumber()
{
    QFETCH(int, site);
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("absent.log"));
    try {
        if (site == 0)
            InspectLogFile(missing);
        else
            LogDatabase database(missing, LogAccess::ReadOnly);
        // Reached only when the chosen site returned without throwing.
        QFAIL("no StepError for a missing file");
    } catch (const StepError &error) {
        QCOMPARE(error.number(), file_error::kNotFound);
        QVERIFY2(error.description().contains(missing), qPrintable(error.description()));
    }
}

void TestErrorReport::writeSitesRefused_data()
{
    QTest::addColumn<int>("site");
    QTest::newRow("CSV file") << 0;
    QTest::newRow("saved copy") << 1;
}

// A file made in a folder the user may not write to: refused, not "not found".
void TestErrorReport::writeSitesRefused()
{
    // 0 writes through CsvTextFile, 1 through SafeCopyFile; the source file is made for both but
    // read only by the copy.
    QFETCH(int, site);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.mdb"));
    QFile sourceFile(source);
    QVERIFY(sourceFile.open(QIODevice::WriteOnly));
    sourceFile.write("bytes");
    sourceFile.close();
    const QString folder = dir.filePath(QStringLiteral("read-only"));
    QVERIFY(QDir().mkdir(folder));
    // Read and execute without write: the folder can be entered and the target looked up, so what
    // fails is creating the file, not finding its path.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString target = folder + QStringLiteral("/target");
    // If nothing is thrown, the report stays empty and the checks after the block fail.
    int number = -1;
    QString report;
    {
        // The inner block limits this guard to the write attempt; it is gone before the
        // permissions are restored and the results compared.
        const test::WithoutAccessOverride refused;
        QVERIFY(refused.active());
        try {
            if (site == 0)
                CsvTextFile file(target);
            else
                SafeCopyFile(source, target);
        } catch (const StepError &error) {
            number = error.number();
            report = ErrorReportText(error.description(), error.number());
        }
    }
    // Restored ahead of the checks, because a failing one returns at once and a target left in a
    // read-only folder could not be deleted with the temporary directory.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(number, file_error::kAccessDenied);
    QVERIFY2(report.startsWith(QStringLiteral("アクセスが拒否されました。\n(")), qPrintable(report));
    QVERIFY2(report.contains(target), qPrintable(report));
    QVERIFY(!QFile::exists(target));
}

// A write that failed midway (a full disk, a crash) leaves its journal beside
// the file; a reader cannot roll it back. That is no refusal of access.
void TestErrorReport::unfinishedWriteIsNotARefusal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("writing.mdb"));
    sqlite3 *writer = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &writer), SQLITE_OK);
    // CREATE and INSERT commit on their own, leaving 5000 rows of 200 characters, about 1 MB. The
    // UPDATE stays in an open transaction, and a one-page cache forces changed pages into the file
    // before any commit, so the journal holds the originals needed to undo them.
    QCOMPARE(sqlite3_exec(writer,
                          "CREATE TABLE WWW(x TEXT);"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                          "INSERT INTO WWW SELECT printf('%0200d', i) FROM n;"
                          "PRAGMA cache_size=1; BEGIN; UPDATE WWW SET x = x || 'changed';",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // The file and its journal as a crash midway would leave them.
    const QString left = dir.filePath(QStringLiteral("left.mdb"));
    // Both copies must be taken before the ROLLBACK, which restores the file and removes the
    // journal. SQLite finds a journal by name, so the copy's must be left.mdb-journal.
    QVERIFY(QFile::copy(path, left));
    QVERIFY(QFile::copy(path + QStringLiteral("-journal"), left + QStringLiteral("-journal")));
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);

    // Opening is expected to succeed; SQLite meets the leftover journal at the first read, so the
    // query is what fails.
    const LogDatabase db(left, LogAccess::ReadOnly);
    QSqlQuery query(db.database());
    QVERIFY(!query.exec(QStringLiteral("SELECT COUNT(*) FROM WWW")));
    const StepError error = SqlStepError(query.lastError());
    // 776 is 8 + (3 << 8), and its low byte is SQLITE_READONLY, which reads as access denied. The
    // extended code must therefore survive SqlStepError and be recognised before any reduction to
    // the primary code.
    QCOMPARE(error.number(), SQLITE_READONLY_ROLLBACK);
    const QString report = ErrorReportText(error.description(), error.number());
    QVERIFY2(report.startsWith(QStringLiteral("ファイルまたはディレクトリが壊れているため、読み取ることができません。\n(")),
             qPrintable(report));
}

void TestErrorReport::runStepReportsInJapanese()
{
    quilvo::test::ScriptedPrompt prompt;
    // The answer has to be queued before RunStep runs, since the prompt is shown inside that call;
    // Abort is what becomes StepOutcome::Aborted.
    prompt.messageAnswers.enqueue(Abort);
    // The description speaks of an I/O error while the number says the disk is full; the expected
    // sentence follows the number and keeps the description unchanged.
    const StepOutcome outcome =
        RunStep([] { throw StepError(QStringLiteral("cannot open database x.mdb: disk I/O error"), SQLITE_FULL); });
    QCOMPARE(outcome, StepOutcome::Aborted);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().text,
             QStringLiteral("ディスクに十分な空き領域がありません。\n(cannot open database x.mdb: disk I/O error)"));
}

QTEST_GUILESS_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
