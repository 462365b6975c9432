// Lines holding NUL bytes (as IIS leaves after an unclean shutdown) imported
// by quilvo-cli: the file's indexes are in the order of SQLite's own NOCASE,
// so every other reader (the sqlite3 shell, a plain connection) finds in
// them what the table holds.
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace quilvo;
using quilvo::test::CliResult;

namespace {

qint64 CountOf(sqlite3 *db, const char *sql, const QByteArray &url)
{
    SqliteStatement statement = PrepareSql(db, sql, QStringLiteral("cannot count"));
    sqlite3_bind_text(statement.get(), 1, url.constData(), int(url.size()), SQLITE_STATIC);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        qFatal("%s", sqlite3_errmsg(db));
    return sqlite3_column_int64(statement.get(), 0);
}

} // namespace

class NulTextImportTest : public QObject {
    Q_OBJECT
private slots:
    void indexesAsTheBuiltInNocaseOrdersThem();
};

void NulTextImportTest::indexesAsTheBuiltInNocaseOrdersThem()
{
    test::TestEnvironment env;
    // URLs alike up to a NUL and in length, unlike after it; and others
    // around them in the index's order.
    QByteArray log;
    QList<QByteArray> urls;
    for (int i = 0; i < 300; ++i) {
        const QByteArray tail = QByteArray(1, char('a' + i % 10)) + QByteArray(1, char('Z' - i % 7));
        const QByteArray url = i % 3 == 0 ? "/p" + QByteArray(2, '\0') + tail
                                          : "/p" + tail.left(1) + QByteArray(1, '\0') + tail.mid(1);
        urls.append(url);
        log += "10.0.0." + QByteArray::number(i % 5) + " - - [10/Oct/2000:13:55:" +
               QByteArray::number(10 + i % 50) + " +0900] \"GET " + url + " HTTP/1.1\" 200 " + QByteArray::number(i) +
               "\r\n";
    }
    const QString logPath = env.dir() + QStringLiteral("nul.log");
    QFile file(logPath);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(log) == log.size());
    file.close();
    const QString out = env.dir() + QStringLiteral("nul.mdb");
    const CliResult import = test::RunCli(
        {QStringLiteral("import"), QStringLiteral("-o"), out, QStringLiteral("--utc-offset=+0900"), logPath}, &env);
    QVERIFY2(import.exitCode == 0, import.err.constData());

    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {out, QStringLiteral("PRAGMA integrity_check;")});
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.readAllStandardOutput(), QByteArray("ok\n"));

    SqliteHandle plain = OpenSqlite(out, SqliteOpen::ReadOnly);
    SqliteHandle ours = OpenSqlite(out, SqliteOpen::ReadOnly);
    UseFastNocase(ours.get());
    QCOMPARE(CountOf(plain.get(), "SELECT count(*) FROM WWW WHERE instr(CAST(対象URL AS BLOB), ?1) > 0",
                     QByteArray(1, '\0')),
             qint64(300));
    for (const QByteArray &url : urls) {
        const qint64 scanned = CountOf(plain.get(), "SELECT count(*) FROM WWW NOT INDEXED WHERE 対象URL = ?1", url);
        QCOMPARE(CountOf(plain.get(), "SELECT count(*) FROM WWW INDEXED BY 対象URL WHERE 対象URL = ?1", url), scanned);
        QCOMPARE(CountOf(ours.get(), "SELECT count(*) FROM WWW INDEXED BY 対象URL WHERE 対象URL = ?1", url), scanned);
    }
    // The texts alike up to the NUL and in length are one to SQLite.
    QCOMPARE(CountOf(plain.get(), "SELECT count(*) FROM WWW NOT INDEXED WHERE 対象URL = ?1", urls.first()), qint64(100));
}

QTEST_GUILESS_MAIN(NulTextImportTest)
#include "NulTextImportTest.moc"
