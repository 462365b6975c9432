// A server's list read by keys against the file's list of the same rows
// (RowPager): every sort column both ways, read down from the top, up from the
// bottom and by jumps (first, last, middle, random places) into lists with no
// page at hand and into one with pages at hand; the identical rows alone; an
// empty list; and a read cancelled or cut off by a server that went away. The
// reads' sizes are small so that this small list takes every way a list of
// millions does (the sample, the counts, the runs of one pair longer than the
// rows a read looks back). Built a second time with QUILVO_LIST_SHARDS=2, it
// reads the same list from the Distributed table of a cluster of two shards.
#include "support/ClickHouseServer.h"
#include "support/TestEnvironment.h"
#include "support/TwinListStores.h"
#include "analyzer/browse/RowPager.h"
#include "analyzer/browse/ViewQuery.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/store/ClickHouseCondition.h"
#include "analyzer/store/ClickHouseListRows.h"
#include "analyzer/store/ClickHouseServerList.h"
#include "analyzer/store/ClickHouseTable.h"
#include "common/ErrorReport.h"
#include <QtTest>
#include <memory>
#include <random>
#include <QElapsedTimer>
#include <thread>

using namespace quilvo;
using quilvo::test::ClickHouseServer;

namespace {

#ifdef QUILVO_LIST_SHARDS
constexpr int kShards = QUILVO_LIST_SHARDS;
#else
constexpr int kShards = 1;
#endif
constexpr int kRows = 3000;
const ClickHouseListRows::Sizes kSmallSizes{600, 64};

} // namespace

class ServerListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsEqualTheFiles_data();
    void rowsEqualTheFiles();
    void countsEqualTheFiles();
    void emptyList();
    void cancelledRead();
    void serverGone();

private:
    std::unique_ptr<ClickHouseListRows> serverRows(const SqlCondition &filter, const ListSortTerm &sort,
                                                   qint64 count) const;
    std::unique_ptr<RowPager> fileRows(const SqlCondition &filter, const ListSortTerm *sort, qint64 &count) const;

    test::TestEnvironment m_environment;
    std::vector<std::unique_ptr<ClickHouseServer>> m_shards;
    ClickHouseServer *m_server = nullptr; // the one connected to
    ClickHouseEndpoint m_endpoint;
    QTemporaryDir m_folder;
    QString m_path;
    std::unique_ptr<LogDatabase> m_file;
};

void ServerListTest::initTestCase()
{
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QString error;
    if (kShards == 1) {
        m_shards.push_back(ClickHouseServer::Start(error));
        QVERIFY2(m_shards.front(), qPrintable(error));
        m_endpoint = m_shards.front()->endpoint();
    } else {
        m_shards = ClickHouseServer::StartCluster(kShards, error);
        QVERIFY2(m_shards.size() == size_t(kShards), qPrintable(error));
        // Servers without distributed DDL: the tables are made on each shard.
        for (const auto &shard : m_shards) {
            ClickHouseEndpoint endpoint = shard->endpoint();
            endpoint.cluster = QLatin1String(ClickHouseServer::kCluster);
            ClickHouseClient client(endpoint);
            ClickHouseTable(endpoint).createOnThisServer(client);
        }
        m_endpoint = m_shards.front()->endpoint();
        m_endpoint.cluster = QLatin1String(ClickHouseServer::kCluster);
    }
    m_server = m_shards.front().get();
    m_path = m_folder.filePath(QStringLiteral("twins.mdb"));
    test::WriteTwinListStores(m_path, m_endpoint, kRows);
    if (kShards > 1) {
        for (const auto &shard : m_shards) {
            ClickHouseClient client(shard->endpoint());
            QVERIFY2(std::stoll(client.query("SELECT count() FROM default.WWW_local")) > 0, "every shard holds rows");
        }
    }
    m_file = std::make_unique<LogDatabase>(m_path, LogAccess::ReadOnly);
}

void ServerListTest::cleanupTestCase()
{
    m_file.reset();
    m_server = nullptr;
    m_shards.clear();
}

std::unique_ptr<ClickHouseListRows> ServerListTest::serverRows(const SqlCondition &filter, const ListSortTerm &sort,
                                                               qint64 count) const
{
    return std::make_unique<ClickHouseListRows>(m_endpoint, ClickHouseTable(m_endpoint).readName(),
                                                ClickHouseCondition(filter), sort, count, kSmallSizes);
}

// sort null: the list window's own order.
std::unique_ptr<RowPager> ServerListTest::fileRows(const SqlCondition &filter, const ListSortTerm *sort,
                                                   qint64 &count) const
{
    ViewQueryRow row = ViewQueryRow::ForCondition(filter);
    QSqlQuery counted(m_file->database());
    const BoundSql countSql = ViewCountQuery(row);
    counted.prepare(countSql.text);
    for (const QVariant &value : countSql.values)
        counted.addBindValue(value);
    if (!counted.exec() || !counted.next())
        throw StepError(QStringLiteral("cannot count the file's rows"));
    count = counted.value(0).toLongLong();
    ListQuery query = ListQuery::FromSelect(ViewSelectQuery(row));
    if (sort)
        query.sort = *sort;
    return std::make_unique<RowPager>(m_file->database(), query, count);
}

void ServerListTest::rowsEqualTheFiles_data()
{
    QTest::addColumn<QString>("column"); // empty: the window's own order
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<bool>("twinsOnly");
    QTest::newRow("newest first") << QString() << false << false;
    for (const QString &column : LogColumnNames()) {
        for (const bool ascending : {true, false}) {
            // On a cluster the shards' answers are merged by the same ORDER BY whatever the column: a text
            // and a number column, each way, stand for the others.
            if (kShards > 1 && !(column == QStringLiteral("対象URL") && ascending) &&
                !(column == QStringLiteral("送信ﾊﾞｲﾄ") && !ascending))
                continue;
            QTest::addRow("%s %s", qPrintable(column), ascending ? "asc" : "desc") << column << ascending << false;
        }
    }
    QTest::newRow("identical rows alone, newest first") << QString() << false << true;
    QTest::newRow("identical rows alone, by URL") << QStringLiteral("対象URL") << true << true;
}

void ServerListTest::rowsEqualTheFiles()
{
    QFETCH(QString, column);
    QFETCH(bool, ascending);
    QFETCH(bool, twinsOnly);
    const SqlCondition filter =
        twinsOnly ? SqlCondition{QStringLiteral("ﾕｰｻﾞ名 = ?"), {QString::fromLatin1(test::kTwinUser)}} : SqlCondition{};
    const ListSortTerm sort = column.isEmpty()
                                  ? ListSortTerm{QStringLiteral("接続日時"), Qt::DescendingOrder}
                                  : ListSortTerm{QLatin1Char('[') + column + QLatin1Char(']'),
                                                 ascending ? Qt::AscendingOrder : Qt::DescendingOrder};
    qint64 count = 0;
    const auto file = fileRows(filter, column.isEmpty() ? nullptr : &sort, count);
    QCOMPARE(count, twinsOnly ? qint64(test::kTwinRows) : qint64(kRows));
    std::vector<QVariantList> expected;
    for (qint64 i = 0; i < count; ++i)
        expected.push_back(file->row(i));

    // Down from the top, every page after the one at hand.
    auto down = serverRows(filter, sort, count);
    for (qint64 i = 0; i < count; ++i)
        QVERIFY2(down->row(i) == expected[size_t(i)], qPrintable(QStringLiteral("row %1 down").arg(i)));
    QCOMPARE(down->row(count), QVariantList());
    // Up from Ctrl+End, every page before the one at hand.
    auto up = serverRows(filter, sort, count);
    for (qint64 i = count - 1; i >= 0; --i)
        QVERIFY2(up->row(i) == expected[size_t(i)], qPrintable(QStringLiteral("row %1 up").arg(i)));
    // Jumps into lists with nothing at hand, on both sides of every kind of page edge.
    std::mt19937 random(11);
    std::vector<qint64> jumps{0, count - 1, count / 2, ClickHouseListRows::kPageRows,
                              ClickHouseListRows::kPageRows - 1, count - ClickHouseListRows::kPageRows};
    for (int i = 0; i < 12; ++i)
        jumps.push_back(qint64(random() % quint64(count)));
    for (const qint64 jump : jumps) {
        auto rows = serverRows(filter, sort, count);
        QVERIFY2(rows->row(jump) == expected[size_t(jump)], qPrintable(QStringLiteral("jump to %1").arg(jump)));
        const qint64 below = std::min(count - 1, jump + ClickHouseListRows::kPageRows);
        QVERIFY2(rows->row(below) == expected[size_t(below)], qPrintable(QStringLiteral("after %1").arg(jump)));
        const qint64 above = std::max<qint64>(0, jump - ClickHouseListRows::kPageRows);
        QVERIFY2(rows->row(above) == expected[size_t(above)], qPrintable(QStringLiteral("before %1").arg(jump)));
    }
    // And all of them into one list, where pages at hand meet the jumps.
    auto mixed = serverRows(filter, sort, count);
    for (const qint64 jump : jumps)
        QVERIFY2(mixed->row(jump) == expected[size_t(jump)], qPrintable(QStringLiteral("mixed %1").arg(jump)));
    QVERIFY2(mixed->rowAtHand(jumps.back()).value_or(QVariantList()) == expected[size_t(jumps.back())],
             "a row read is at hand");
}

void ServerListTest::countsEqualTheFiles()
{
    const auto server = OpenServerList(m_endpoint);
    const SqlCondition errors{QStringLiteral("ｻｰﾋﾞｽ状態 like ?"), {QStringLiteral("4*")}};
    for (const SqlCondition &filter : {SqlCondition{}, errors}) {
        qint64 count = 0;
        fileRows(filter, nullptr, count);
        QCOMPARE(server->countRecords(filter), count);
    }
    QCOMPARE(server->countDates({}), 2);
    const std::optional<LogPeriod> period = server->readPeriod({});
    QVERIFY(period);
    QCOMPARE(period->first.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QStringLiteral("2021-03-01 10:00:00"));
    // The rows streamed for a CSV file come in the list's order.
    const ListSortTerm byUrl{QStringLiteral("[対象URL]"), Qt::DescendingOrder};
    qint64 count = 0;
    const auto file = fileRows(errors, &byUrl, count);
    qint64 index = 0;
    server->visitRows(errors, byUrl, [&](const QVariantList &values) {
        const bool same = values == file->row(index);
        ++index;
        return same;
    });
    QCOMPARE(index, count);
}

void ServerListTest::emptyList()
{
    const SqlCondition none{QStringLiteral("ﾕｰｻﾞ名 = ?"), {QStringLiteral("nobody")}};
    const auto server = OpenServerList(m_endpoint);
    QCOMPARE(server->countRecords(none), qint64(0));
    const auto rows = server->openRows(none, {QStringLiteral("[対象URL]"), Qt::AscendingOrder}, 0);
    QCOMPARE(rows->rowCount(), qint64(0));
    QCOMPARE(rows->row(0), QVariantList());
    QCOMPARE(rows->columnNames(), LogColumnNames());
}

// A read of a server that stopped answering: cancelled from another thread
// it ends at once; left alone it fails at the read timeout. Either way the
// rows read before stay at hand and, once the server answers again, the list
// reads on.
void ServerListTest::cancelledRead()
{
    if (kShards > 1)
        QSKIP("the connection's cancel and read timeout, the same to a cluster's server as to one server");
    // The cancel also kills the query on the server, which gives up on a
    // silent server after its own 5 s.
    constexpr qint64 kKillWait = 5000;
    ClickHouseEndpoint patient = m_endpoint;
    patient.readTimeout = std::chrono::seconds(60);
    ClickHouseEndpoint impatient = m_endpoint;
    impatient.readTimeout = std::chrono::seconds(2);
    const ListSortTerm byUrl{QStringLiteral("[対象URL]"), Qt::AscendingOrder};
    const std::string table = ClickHouseTable(patient).readName();
    ClickHouseListRows cancelled(patient, table, "1", byUrl, kRows, kSmallSizes);
    ClickHouseListRows timedOut(impatient, table, "1", byUrl, kRows, kSmallSizes);
    const QVariantList first = cancelled.row(0);
    QVERIFY(!first.isEmpty());
    QVERIFY(!timedOut.row(0).isEmpty());
    m_server->pause();
    const std::unique_ptr<ClickHouseServer, void (*)(ClickHouseServer *)> thaw(
        m_server, [](ClickHouseServer *server) { server->resume(); });
    QElapsedTimer timer;
    timer.start();
    std::thread canceller([&cancelled] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancelled.cancel();
    });
    QVERIFY_THROWS_EXCEPTION(StepError, cancelled.row(kRows / 2));
    canceller.join();
    QVERIFY2(timer.elapsed() < 300 + kKillWait + 1000, qPrintable(QString::number(timer.elapsed())));
    timer.restart();
    QVERIFY_THROWS_EXCEPTION(StepError, timedOut.row(kRows / 2));
    QVERIFY2(timer.elapsed() >= 1500 && timer.elapsed() < 2000 + kKillWait + 1000,
             qPrintable(QString::number(timer.elapsed())));
    m_server->resume();
    for (ClickHouseListRows *rows : {&cancelled, &timedOut}) {
        QCOMPARE(rows->rowAtHand(0).value_or(QVariantList()), first);
        QVERIFY(!rows->row(kRows / 2).isEmpty());
    }
}

// A server that goes away mid-scroll: the next read fails with StepError
// within the read timeout; the rows read before stay at hand.
void ServerListTest::serverGone()
{
    auto rows = serverRows({}, {QStringLiteral("[ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ]"), Qt::AscendingOrder}, kRows);
    const QVariantList first = rows->row(0);
    QVERIFY(!first.isEmpty());
    m_server->crash();
    QElapsedTimer timer;
    timer.start();
    QVERIFY_THROWS_EXCEPTION(StepError, rows->row(kRows / 2));
    QVERIFY(timer.elapsed() < m_endpoint.readTimeout.count() + 1000);
    QCOMPARE(rows->rowAtHand(0).value_or(QVariantList()), first);
}

QTEST_GUILESS_MAIN(ServerListTest)
#include "ServerListTest.moc"
