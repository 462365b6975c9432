// Two servers as two shards of a cluster, a Distributed WWW over them: the
// real logs imported into the cluster by quilvo-cli land on both shards, and
// every tally over the cluster prints what the same logs in one file print.
#include "support/ClickHouseServer.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/ClickHouseTable.h"
#include <QDir>
#include <QtTest>

using namespace quilvo;
using quilvo::test::ClickHouseServer;
using quilvo::test::CliResult;
using quilvo::test::RunCli;

// Imports the same logs twice through the command line, once into a file and once into a two-shard
// cluster, and requires the same printed output from both. The tables are first made on each
// shard, then the imports run, then the local row counts show that the data was really spread, and
// only then are the tallies compared. The file is the reference throughout, so no expected numbers
// are written here.
class ClusterTallyTest : public QObject {
    Q_OBJECT
private slots:
    void tallyOverTwoShards();
};

void ClusterTallyTest::tallyOverTwoShards()
{
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QString error;
    const std::vector<std::unique_ptr<ClickHouseServer>> shards = ClickHouseServer::StartCluster(2, error);
    // Fewer than two servers means the cluster did not start; error then holds the reason.
    QVERIFY2(shards.size() == 2, qPrintable(error));
    // Servers without distributed DDL: the tables are made on each shard.
    for (const auto &shard : shards) {
        // Each shard is addressed through its own endpoint, with the cluster name added so that
        // the tables are made for use in the cluster.
        ClickHouseEndpoint endpoint = shard->endpoint();
        endpoint.cluster = QLatin1String(ClickHouseServer::kCluster);
        ClickHouseClient client(endpoint);
        ClickHouseTable(endpoint).createOnThisServer(client);
    }
    test::TestEnvironment env;
    QStringList logs;
    const QDir real(QStringLiteral(QUILVO_REAL_LOGS));
    // Sorted by name, so the list does not depend on the order in which the file system returns
    // the files; both imports use this one list.
    for (const QString &name : real.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name))
        logs.append(real.filePath(name));
    const QString file = env.dir() + QStringLiteral("logs.mdb");
    // Names the first shard only; rows of the second are reached through the Distributed table.
    const QString cluster = QStringLiteral("clickhouse://127.0.0.1:%1/default?cluster=%2")
                                .arg(shards[0]->httpPort())
                                .arg(QLatin1String(ClickHouseServer::kCluster));
    const CliResult toFile = RunCli(QStringList{QStringLiteral("import"), QStringLiteral("-o"), file} + logs, &env);
    QVERIFY2(toFile.exitCode == 0, toFile.err.constData());
    const CliResult toCluster =
        RunCli(QStringList{QStringLiteral("import"), QStringLiteral("-o"), cluster} + logs, &env);
    QVERIFY2(toCluster.exitCode == 0, toCluster.err.constData());
    // The import's own report must not depend on where the rows went.
    QCOMPARE(toCluster.out, toFile.out);

    for (const auto &shard : shards) {
        ClickHouseClient client(shard->endpoint());
        // Counts the shard's local table, not the Distributed one. Without this check, an import
        // that put all rows on one shard would still pass the tally comparisons below.
        QVERIFY(std::stoll(client.query("SELECT count() FROM default.WWW_local")) > 1000);
    }
    for (const char *tally : {"url", "client-url", "url-time", "weekday-hour"}) {
        const QStringList args{QStringLiteral("tally"), QLatin1String(tally), QStringLiteral("--view"),
                               QStringLiteral("global"), QStringLiteral("--private"), QStringLiteral("1*")};
        const CliResult fromFile = RunCli(args + QStringList{file}, &env);
        const CliResult fromCluster = RunCli(args + QStringList{cluster}, &env);
        QVERIFY2(fromFile.exitCode == 0, fromFile.err.constData());
        QVERIFY2(fromCluster.exitCode == 0, fromCluster.err.constData());
        // Compares the whole output, so the order of rows that tie in a tally has to agree as
        // well. The message is the tally's name instead of two long texts.
        QVERIFY2(fromCluster.out == fromFile.out, tally);
    }
}

QTEST_GUILESS_MAIN(ClusterTallyTest)
#include "ClusterTallyTest.moc"
