// The cross tallies of a server counted by keys of the groups' texts, where
// the keys cannot tell the groups apart: a key narrowed so that groups share
// it still gives the file's table, by the texts' own query. And a cancelled
// tally ends every query it started on the server, its names' too, also
// when only they still run.
#include "../tally/TallyFixture.h"
#include "analyzer/store/ClickHouseSideQueries.h"
#include "analyzer/store/ClickHouseTallies.h"
#include "analyzer/store/FileStore.h"
#include "support/ClickHouseServer.h"
#include "support/TestEnvironment.h"
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <optional>
#include <thread>

using namespace quilvo;
using quilvo::test::ClickHouseServer;

namespace {

// Empty when both tables are the same in every part, else the first difference.
QString Difference(const CrossTable &actual, const CrossTable &expected)
{
    if (actual.rowHeading != expected.rowHeading)
        return QStringLiteral("row heading");
    if (actual.columnHeadings != expected.columnHeadings)
        return QStringLiteral("column headings");
    if (actual.rows.size() != expected.rows.size())
        return QStringLiteral("%1 rows, not %2").arg(actual.rows.size()).arg(expected.rows.size());
    for (size_t i = 0; i < actual.rows.size(); ++i) {
        if (actual.rows[i].key != expected.rows[i].key || actual.rows[i].total != expected.rows[i].total)
            return QStringLiteral("row %1: %2 %3, not %4 %5")
                .arg(i)
                .arg(actual.rows[i].key)
                .arg(actual.rows[i].total)
                .arg(expected.rows[i].key)
                .arg(expected.rows[i].total);
    }
    if (actual.cellStart != expected.cellStart || actual.cells != expected.cells)
        return QStringLiteral("cells");
    return {};
}

// A table that never ends: a GROUP BY over it answers nothing until cancelled.
// 7772 finds its queries in system.processes.
const std::string kEndless = "(SELECT toString(number % 1000) AS `ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ`, toString(number % 777) AS "
                             "`対象URL`, toDateTime(number % 100000, 'UTC') AS `接続日時` FROM system.numbers "
                             "WHERE number != 7772)";

} // namespace

class KeyedTallyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sharedKeys_data();
    void sharedKeys();
    void cancel_data();
    void cancel();
    void cancelWhileSidesRun_data();
    void cancelWhileSidesRun();

private:
    int runningQueries();
    bool waitForQueries(int count, int withinMs);

    test::TestEnvironment env;
    std::unique_ptr<ClickHouseServer> server;
    QString file;
};

void KeyedTallyTest::initTestCase()
{
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QString error;
    server = ClickHouseServer::Start(error);
    QVERIFY2(server, qPrintable(error));
    // Six clients and eight URLs in five and seven groups: two keys must be shared.
    file = test::MakeServerFixture(server->endpoint(), env.dir(), 3000, 11);
}

int KeyedTallyTest::runningQueries()
{
    ClickHouseClient client(server->endpoint());
    return std::stoi(client.query("SELECT count() FROM system.processes WHERE position(query, '7772') > 0 AND "
                                  "query NOT LIKE '%system.processes%'"));
}

bool KeyedTallyTest::waitForQueries(int count, int withinMs)
{
    QElapsedTimer timer;
    timer.start();
    while (runningQueries() != count) {
        if (timer.elapsed() > withinMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

void KeyedTallyTest::sharedKeys_data()
{
    QTest::addColumn<int>("unit"); // -1: the client × URL tally
    QTest::newRow("client x URL") << -1;
    QTest::newRow("URL x hour") << int(TimeUnit::Hour);
    QTest::newRow("URL x date") << int(TimeUnit::Date);
    QTest::newRow("URL x year") << int(TimeUnit::Year);
}

void KeyedTallyTest::sharedKeys()
{
    QFETCH(int, unit);
    FileStore fileStore(file);
    ClickHouseClient client(server->endpoint());
    ClickHouseTallies tallies(client, "WWW");
    tallies.setGroupKey([](const std::string &folded) { return "toUInt64(cityHash64(" + folded + ") % 2)"; });
    const CrossTable expected = unit < 0 ? fileStore.clientUrlTally({}) : fileStore.urlTimeTally({}, TimeUnit(unit));
    const CrossTable actual = unit < 0 ? tallies.clientUrlTally("1") : tallies.urlTimeTally("1", TimeUnit(unit));
    QVERIFY(expected.rows.size() > 2);
    const QString difference = Difference(actual, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void KeyedTallyTest::cancel_data()
{
    QTest::addColumn<bool>("clientUrl");
    QTest::addColumn<bool>("byCheck"); // the client's cancel check answers true, instead of cancel()
    QTest::newRow("client x URL, cancel()") << true << false;
    QTest::newRow("client x URL, by check") << true << true;
    QTest::newRow("URL x hour, cancel()") << false << false;
    QTest::newRow("URL x hour, by check") << false << true;
}

void KeyedTallyTest::cancel()
{
    QFETCH(bool, clientUrl);
    QFETCH(bool, byCheck);
    ClickHouseClient client(server->endpoint());
    std::atomic<bool> wanted{false};
    if (byCheck)
        client.setCancelCheck([&wanted] { return wanted.load(); });
    ClickHouseTallies tallies(client, kEndless);
    std::optional<ClickHouseError::Kind> failure;
    std::thread running([&] {
        try {
            if (clientUrl)
                tallies.clientUrlTally("1");
            else
                tallies.urlTimeTally("1", TimeUnit::Hour);
        } catch (const ClickHouseError &error) {
            failure = error.kind();
        }
    });
    // The cells' query and the names' (two of a client × URL tally) at once.
    const int queries = clientUrl ? 3 : 2;
    const bool started = waitForQueries(queries, 5000);
    if (byCheck)
        wanted = true;
    else
        client.cancel();
    running.join();
    QVERIFY2(started, "the queries did not run at once");
    QVERIFY(failure);
    QCOMPARE(*failure, ClickHouseError::Kind::Cancelled);
    QVERIFY2(waitForQueries(0, 2000), "a query still runs on the server");
}

void KeyedTallyTest::cancelWhileSidesRun_data()
{
    QTest::addColumn<int>("how"); // 0 cancel(), 1 the cancel check, 2 the main work fails
    QTest::newRow("cancel()") << 0;
    QTest::newRow("by check") << 1;
    QTest::newRow("the main work failed") << 2;
}

// The main query is done (or failed) while a side's query runs: the main
// client's cancel, or the failure, still ends it.
void KeyedTallyTest::cancelWhileSidesRun()
{
    QFETCH(int, how);
    ClickHouseClient client(server->endpoint());
    std::atomic<bool> wanted{false};
    if (how == 1)
        client.setCancelCheck([&wanted] { return wanted.load(); });
    std::optional<ClickHouseError::Kind> failure;
    std::thread running([&] {
        try {
            ClickHouseSideQueries sides(client);
            sides.start(
                [](ClickHouseClient &side) { side.query("SELECT count() FROM system.numbers WHERE number != 7772"); });
            while (how == 2 && !wanted)
                QThread::msleep(10);
            if (how == 2)
                throw ClickHouseError(ClickHouseError::Kind::Refused, QStringLiteral("the main query failed"));
            sides.finish();
        } catch (const ClickHouseError &error) {
            failure = error.kind();
        }
    });
    const bool started = waitForQueries(1, 5000);
    QElapsedTimer ending;
    ending.start();
    if (how == 0)
        client.cancel();
    else
        wanted = true;
    running.join();
    QVERIFY(started);
    QVERIFY2(ending.elapsed() < 2000, qPrintable(QString::number(ending.elapsed())));
    QVERIFY(failure);
    QCOMPARE(*failure, how == 2 ? ClickHouseError::Kind::Refused : ClickHouseError::Kind::Cancelled);
    QVERIFY2(waitForQueries(0, 2000), "the side's query still runs on the server");
}

QTEST_GUILESS_MAIN(KeyedTallyTest)
#include "KeyedTallyTest.moc"
