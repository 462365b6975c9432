// An interrupt (SIGINT) of quilvo-cli while a server works for it: the
// command ends at once, says so, exits non-zero, and the query it was
// waiting for no longer runs on the server; an import adds nothing.
#include "analyzer/store/ClickHouseClient.h"
#include "support/ClickHouseServer.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <csignal>

using namespace quilvo;
using quilvo::test::ClickHouseServer;

namespace {

// A view named like a log table whose rows never end (system.numbers): every
// query over it runs until it is killed.
const char *const kEndlessView =
    "CREATE VIEW endless.WWW AS SELECT toString(number % 256) AS `ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ`, '-' AS `ﾕｰｻﾞ名`, "
    "toDateTime(1700000000 + number % 86400, 'UTC') AS `接続日時`, toInt64(number) AS `送信ﾊﾞｲﾄ`, "
    "'200' AS `ｻｰﾋﾞｽ状態`, 'GET' AS `操作内容`, concat('/p', toString(number % 1000)) AS `対象URL`, "
    "'' AS `ﾊﾟﾗﾒｰﾀ` FROM system.numbers";

// A log of many lines, which an import names many times to keep its server busy.
QByteArray LongLog()
{
    QByteArray log;
    for (int i = 0; i < 100'000; ++i)
        log += QStringLiteral("10.0.%1.%2 - - [01/Jan/2024:%3:%4:%5 +0000] \"GET /p%6 HTTP/1.1\" 200 %7\n")
                   .arg(i / 256 % 256)
                   .arg(i % 256)
                   .arg(i / 3600 % 24, 2, 10, QLatin1Char('0'))
                   .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg(i % 1000)
                   .arg(i)
                   .toLatin1();
    return log;
}

} // namespace

class InterruptedCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void interruptEndsTheQuery_data();
    void interruptEndsTheQuery();

private:
    // The queries running on the server whose text holds marker, this one's own aside.
    int queriesWith(const QString &marker);
    bool waitFor(const std::function<bool()> &condition, int withinMs);

    test::TestEnvironment env;
    std::unique_ptr<ClickHouseServer> server;
    std::unique_ptr<ClickHouseClient> client;
    QString log;
};

void InterruptedCommandTest::initTestCase()
{
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QString error;
    server = ClickHouseServer::Start(error);
    QVERIFY2(server, qPrintable(error));
    client = std::make_unique<ClickHouseClient>(server->endpoint());
    client->execute("CREATE DATABASE endless");
    client->execute(kEndlessView);
    client->execute("CREATE DATABASE kept");

    log = env.dir() + QStringLiteral("long.log");
    QFile file(log);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(LongLog());
    file.close();
    // The rows an interrupted import must leave as they are.
    const QString few = env.dir() + QStringLiteral("few.log");
    QFile fewFile(few);
    QVERIFY(fewFile.open(QIODevice::WriteOnly));
    fewFile.write("10.0.0.1 - - [01/Jan/2024:00:00:01 +0000] \"GET /a HTTP/1.1\" 200 1\n"
                  "10.0.0.2 - - [01/Jan/2024:00:00:02 +0000] \"GET /b HTTP/1.1\" 200 2\n");
    fewFile.close();
    const test::CliResult imported = test::RunCli(
        {QStringLiteral("import"), QStringLiteral("-o"),
         QStringLiteral("clickhouse://127.0.0.1:%1/kept").arg(server->httpPort()), few},
        &env);
    QVERIFY2(imported.exitCode == 0, imported.err.constData());
}

void InterruptedCommandTest::cleanupTestCase()
{
    client.reset();
    server.reset();
}

int InterruptedCommandTest::queriesWith(const QString &marker)
{
    return std::stoi(client->query("SELECT count() FROM system.processes WHERE position(query, '" +
                                   marker.toStdString() + "') > 0 AND query NOT LIKE '%system.processes%'"));
}

bool InterruptedCommandTest::waitFor(const std::function<bool()> &condition, int withinMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > withinMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

void InterruptedCommandTest::interruptEndsTheQuery_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("marker"); // in the text of the query the command waits for
    QTest::addColumn<QString>("message");
    const QString endless = QStringLiteral("clickhouse://127.0.0.1:PORT/endless");
    QTest::newRow("tally") << QStringList{"tally", "url", endless} << "`endless`.`WWW`"
                           << "quilvo-cli tally: interrupted\n";
    QTest::newRow("dump") << QStringList{"dump", "--order", "time", endless} << "`endless`.`WWW`"
                          << "quilvo-cli dump: interrupted\n";
    QTest::newRow("export") << QStringList{"export", endless, "OUT"} << "`endless`.`WWW`"
                            << "quilvo-cli export: interrupted; OUT left as it was\n";
    QStringList import{"import", "-o", "clickhouse://127.0.0.1:PORT/kept"};
    for (int i = 0; i < 40; ++i)
        import.append(QStringLiteral("LOG"));
    // Interrupted while it sends rows to its stage.
    QTest::newRow("import") << import << "INSERT INTO `kept`.`WWW_stage_"
                            << "quilvo-cli import: interrupted; nothing added to "
                               "clickhouse://default@127.0.0.1:PORT/kept\n";
}

void InterruptedCommandTest::interruptEndsTheQuery()
{
    QFETCH(QStringList, args);
    QFETCH(QString, marker);
    QFETCH(QString, message);
    const QString port = QString::number(server->httpPort());
    const QString output = env.dir() + QStringLiteral("out.csv");
    message.replace(QStringLiteral("PORT"), port).replace(QStringLiteral("OUT"), output);
    args.replaceInStrings(QStringLiteral("PORT"), port);
    args.replaceInStrings(QStringLiteral("OUT"), output);
    args.replaceInStrings(QStringLiteral("LOG"), log);

    QProcess cli;
    test::StartCli(cli, args, &env);
    QVERIFY(cli.waitForStarted());
    const bool busy = waitFor([&] { return queriesWith(marker) > 0; }, 10'000);
    ::kill(pid_t(cli.processId()), SIGINT);
    QElapsedTimer sinceInterrupt;
    sinceInterrupt.start();
    const bool ended = cli.waitForFinished(10'000);
    const qint64 endedAfter = sinceInterrupt.elapsed();
    if (!ended)
        cli.kill();
    QVERIFY2(busy, "the command's query never showed on the server");
    QVERIFY(ended);
    QVERIFY2(waitFor([&] { return queriesWith(marker) == 0; }, 2'000), "the query still runs on the server");
    QVERIFY2(endedAfter < 2'000, qPrintable(QString::number(endedAfter)));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardError()), message);
    QVERIFY(!QFile::exists(output));
    // The import left the table as it was, its stage dropped.
    QCOMPARE(client->query("SELECT count() FROM kept.WWW"), std::string("2\n"));
    QCOMPARE(client->query("SELECT count() FROM system.tables WHERE database = 'kept'"), std::string("1\n"));
}

QTEST_GUILESS_MAIN(InterruptedCommandTest)
#include "InterruptedCommandTest.moc"
