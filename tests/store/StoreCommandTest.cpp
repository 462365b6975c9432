// The commands of quilvo-cli given a store: dump's time order, and the
// addresses and password files they refuse before reaching any server.
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>

using namespace quilvo;
using quilvo::test::CliResult;
using quilvo::test::RunCli;

// Runs quilvo-cli and checks its exit code, standard output and standard error. initTestCase fills
// one small database, which dumpInTimeOrder reads back in both orders and the refusal tests pass
// where a command wants an existing file. Those tests take their arguments from _data rows holding
// short placeholders, replaced by real paths just before the run. Exit code 2 stands for bad
// usage, 1 for a well-formed command that fails on its password file.
class StoreCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dumpInTimeOrder();
    void refusedAddresses_data();
    void refusedAddresses();
    void sharedPasswordFileRefused_data();
    void sharedPasswordFileRefused();

private:
    test::TestEnvironment env;
    QString database;
};

void StoreCommandTest::initTestCase()
{
    database = env.dir() + QStringLiteral("fixture.mdb");
    MakeLogMdb(database);
    {
        // The block ends the writer's life before MakeLogIndex opens the same file.
        LogTableWriter writer(database);
        // Only time, bytes and URL vary, so no other column can influence the order that
        // dumpInTimeOrder checks.
        const auto row = [](std::string_view time, qint64 bytes, std::string_view url) {
            return LogRow{"10.0.0.1", "-", time, bytes, "200 OK", "GET", url, ""};
        };
        // The latest record goes in first, so stored order and time order differ. The other three
        // share one second, which leaves their order to the later columns.
        writer.append(row("2024-01-09 09:15:00", 7, "/late"));
        writer.append(row("2024-01-07 10:00:00", 3, "/b"));
        writer.append(row("2024-01-07 10:00:00", 3, "/B"));
        writer.append(row("2024-01-07 10:00:00", 20, "/a"));
        writer.commit();
    }
    MakeLogIndex(database);
}

void StoreCommandTest::dumpInTimeOrder()
{
    const QByteArray stored = "10.0.0.1,-,2024-01-09 09:15:00,7,200 OK,GET,/late,\r\n"
                              "10.0.0.1,-,2024-01-07 10:00:00,3,200 OK,GET,/b,\r\n"
                              "10.0.0.1,-,2024-01-07 10:00:00,3,200 OK,GET,/B,\r\n"
                              "10.0.0.1,-,2024-01-07 10:00:00,20,200 OK,GET,/a,\r\n";
    // Ties in time go by bytes as numbers, then by URL in byte order: 3 comes before 20, though as
    // text "20" would sort first, and /B (0x42) before /b (0x62). /a comes after both because its
    // 20 bytes outrank its URL.
    const QByteArray timed = "10.0.0.1,-,2024-01-07 10:00:00,3,200 OK,GET,/B,\r\n"
                             "10.0.0.1,-,2024-01-07 10:00:00,3,200 OK,GET,/b,\r\n"
                             "10.0.0.1,-,2024-01-07 10:00:00,20,200 OK,GET,/a,\r\n"
                             "10.0.0.1,-,2024-01-09 09:15:00,7,200 OK,GET,/late,\r\n";
    const CliResult byTime =
        RunCli({QStringLiteral("dump"), QStringLiteral("--order"), QStringLiteral("time"), database});
    // The error text is compared first, so that a failed run shows its message rather than just an
    // exit code.
    QCOMPARE(byTime.err, QByteArray());
    QCOMPARE(byTime.exitCode, 0);
    QCOMPARE(byTime.out, timed);
    // The joined form --order=stored is used here, the separate form above, so both spellings are
    // covered.
    const CliResult byStore = RunCli({QStringLiteral("dump"), QStringLiteral("--order=stored"), database});
    QCOMPARE(byStore.exitCode, 0);
    QCOMPARE(byStore.out, stored);
    const CliResult sideways =
        RunCli({QStringLiteral("dump"), QStringLiteral("--order"), QStringLiteral("url"), database});
    QCOMPARE(sideways.exitCode, 2);
    QVERIFY(sideways.err.contains("--order wants stored or time, not 'url'"));
    QCOMPARE(sideways.out, QByteArray());
}

// Every command that names a store refuses a malformed address as bad usage.
void StoreCommandTest::refusedAddresses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString sql = QStringLiteral("clickhouse://127.0.0.1/logs;DROP TABLE WWW");
    const QString shell = QStringLiteral("clickhouse://127.0.0.1$(touch x)/logs");
    QTest::newRow("dump") << QStringList{"dump", sql} << "database 'logs;DROP TABLE WWW'";
    QTest::newRow("tally") << QStringList{"tally", "url", shell} << "host '127.0.0.1$(touch x)'";
    QTest::newRow("export") << QStringList{"export", sql, "out.csv"} << "is not a plain name";
    // 99999 is above 65535, the highest TCP port.
    QTest::newRow("import") << QStringList{"import", "-o", "clickhouse://127.0.0.1:99999/logs", "LOG"}
                            << "port '99999'";
    QTest::newRow("merge into") << QStringList{"merge", "-o", shell, "DB"} << "host '127.0.0.1$(touch x)'";
    // Here the output is a plain file and the bad address is a source, so the sources of a merge
    // have to be checked too.
    QTest::newRow("merge from") << QStringList{"merge", "-o", "out.mdb", "clickhouse://127.0.0.1/a?cluster=x;y"}
                                << "cluster 'x;y'";
}

void StoreCommandTest::refusedAddresses()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // The replacement works on substrings and is case-sensitive, so a new row must not hold DB,
    // LOG or "out." by accident; "logs" in an address is left alone.
    args.replaceInStrings(QStringLiteral("DB"), database);
    args.replaceInStrings(QStringLiteral("LOG"), database);
    args.replaceInStrings(QStringLiteral("out."), env.dir() + QStringLiteral("out."));
    const CliResult result = RunCli(args, &env);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(QString::fromUtf8(result.err).contains(message), result.err.constData());
    // A refused command must not leave an output file behind, not even an empty one.
    QVERIFY(!QFile::exists(env.dir() + QStringLiteral("out.csv")));
    QVERIFY(!QFile::exists(env.dir() + QStringLiteral("out.mdb")));
}

// A password file others may read is refused before any connection, and its
// text never reaches a message.
void StoreCommandTest::sharedPasswordFileRefused_data()
{
    QTest::addColumn<QStringList>("args");
    // The address is well formed, so it gives no reason of its own for a refusal.
    const QString server = QStringLiteral("clickhouse://127.0.0.1:1/logs");
    QTest::newRow("dump") << QStringList{"dump", "--password-file", "PW", server};
    QTest::newRow("tally") << QStringList{"tally", "url", server, "--password-file=PW"};
    QTest::newRow("import") << QStringList{"import", "--password-file", "PW", "-o", server, "LOG"};
}

void StoreCommandTest::sharedPasswordFileRefused()
{
    QFETCH(QStringList, args);
    const QString passwordFile = env.dir() + QStringLiteral("password");
    QFile file(passwordFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("hunter2-secret\n");
    file.close();
    // ReadOther is the bit that matters: with the owner's two alone the file would be private.
    QVERIFY(QFile::setPermissions(passwordFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    args.replaceInStrings(QStringLiteral("PW"), passwordFile);
    args.replaceInStrings(QStringLiteral("LOG"), database);
    const CliResult result = RunCli(args, &env);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("may be read or written by others"), result.err.constData());
    // Only the beginning of the file's text is searched for, so a message quoting part of it is
    // caught as well.
    QVERIFY(!result.err.contains("hunter2"));
    QVERIFY(!result.out.contains("hunter2"));
}

QTEST_GUILESS_MAIN(StoreCommandTest)
#include "StoreCommandTest.moc"
