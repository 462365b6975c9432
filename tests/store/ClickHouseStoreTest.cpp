// The server's store against a real server: every byte of a text survives
// the literal, the RowBinary insert and the TabSeparated answer; an import
// keeps all its rows or none; rows a server cannot hold as the file does
// are refused one by one; a table WWW of other columns and a missing
// database are refused.
#include "support/ClickHouseServer.h"
#include "analyzer/logdb/ImportTarget.h"
#include "analyzer/logdb/RowSink.h"
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/ClickHouseSql.h"
#include "analyzer/store/ClickHouseStore.h"
#include "analyzer/store/ClickHouseTable.h"
#include "common/ErrorReport.h"
#include <QElapsedTimer>
#include <QtTest>
#include <memory>

using namespace quilvo;
using quilvo::test::ClickHouseServer;

namespace {

// Every ASCII byte, NUL, tab, line ends and backslash among them, and Japanese.
std::string EveryAsciiByte()
{
    // Built one char at a time because the first byte is NUL, which would end a C string.
    std::string text;
    for (int c = 0; c < 128; ++c)
        text += char(c);
    return text + "ｻｰﾋﾞｽ状態/日本語";
}

// A full row in which only URL and time vary. rowsKeepEveryByte relies on two of the fixed values:
// the empty user name, which must not come back as NULL, and a byte count far outside 32 bits.
LogRow Row(std::string_view url, std::string_view time = "2024-05-06 07:08:09")
{
    LogRow row;
    row.clientAddress = "192.168.0.1";
    row.userName = "";
    row.accessTime = time;
    row.bytes = -9'000'000'000'000'000'000LL;
    row.status = "200";
    row.method = "GET";
    row.url = url;
    row.parameters = "q=1";
    return row;
}

// Imports rows through the store's import target and finishes (or abandons) it.
void Import(LogStore &store, const std::vector<LogRow> &rows, bool finish = true)
{
    // The order matters: create, open, append, commit, then finish or abandon. The inner block
    // destroys the sink before the target is ended.
    const std::unique_ptr<ImportTarget> target = store.importTarget();
    target->create();
    {
        const std::unique_ptr<RowSink> sink = target->open();
        for (const LogRow &row : rows)
            sink->append(row);
        sink->commit();
    }
    // By now the sink has committed its rows, so abandon has to undo rows already sent, not just
    // drop unsent ones.
    if (finish)
        target->finish();
    else
        target->abandon();
}

} // namespace

// Runs the store against one server that initTestCase starts and the tests share. Tests that
// import or create tables get a database of their own from inDatabase, so their counts do not
// depend on the order of the slots. The exception is serverGoingAwayFailsTheImport, which stops
// its server and therefore starts a separate one.
class ClickHouseStoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void literalKeepsEveryByte();
    void rowsKeepEveryByte();
    void importKeepsAllOrNothing();
    void abandonedStagesDropped();
    void unstorableRowsRefused_data();
    void unstorableRowsRefused();
    void otherTableRefused();
    void missingDatabaseRefused();
    void serverGoingAwayFailsTheImport();

private:
    ClickHouseEndpoint inDatabase(const QString &database);

    std::unique_ptr<ClickHouseServer> server;
};

void ClickHouseStoreTest::initTestCase()
{
    // A skip in initTestCase skips the whole class, so the tests below may use server without
    // checking it for null.
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QString error;
    server = ClickHouseServer::Start(error);
    QVERIFY2(server, qPrintable(error));
}

void ClickHouseStoreTest::cleanupTestCase()
{
    // Also reached after a skip or a failed start, when the pointer is null and reset does
    // nothing.
    server.reset();
}

ClickHouseEndpoint ClickHouseStoreTest::inDatabase(const QString &database)
{
    // Sent through the server's own endpoint, since the database may not exist yet. IF NOT EXISTS
    // lets a data-driven test ask for the same database once per row.
    ClickHouseClient(server->endpoint()).execute("CREATE DATABASE IF NOT EXISTS " + ClickHouseIdentifier(database));
    ClickHouseEndpoint endpoint = server->endpoint();
    endpoint.database = database;
    return endpoint;
}

void ClickHouseStoreTest::literalKeepsEveryByte()
{
    std::string text;
    // All 256 byte values, so the text is not valid UTF-8: the literal has to carry raw bytes, not
    // characters.
    for (int c = 0; c < 256; ++c)
        text += char(c);
    ClickHouseClient client(server->endpoint());
    // hex() makes the answer plain ASCII, so the escaping of the answer cannot hide or cause a
    // difference and only the literal is tested. ClickHouse writes upper case digits, toHex lower
    // case, hence toUpper; the line break ends the answer's single row.
    QCOMPARE(client.query("SELECT hex(" + ClickHouseString(text) + ")"),
             QByteArray(text.data(), qsizetype(text.size())).toHex().toUpper().toStdString() + "\n");
}

void ClickHouseStoreTest::rowsKeepEveryByte()
{
    const std::unique_ptr<LogStore> store = OpenClickHouseStore(inDatabase(u"bytes"_qs));
    const std::string url = EveryAsciiByte();
    Import(*store, {Row(url)});
    std::vector<std::array<std::string, 8>> rows;
    qint64 sentBytes = 0;
    bool anyNull = false;
    // The texts are copied into strings of the test's own because they are compared after the
    // visit has ended. Returning true asks for the next row, so a second, unwanted row would show
    // in the size check.
    store->visitRows({}, RowOrder::TimeThenAll, [&](const StoredRow &row) {
        anyNull = anyNull || std::find(row.null.begin(), row.null.end(), true) != row.null.end();
        rows.push_back({});
        std::copy(row.texts.begin(), row.texts.end(), rows.back().begin());
        sentBytes = row.sentBytes;
        return true;
    });
    QCOMPARE(rows.size(), size_t(1));
    // The indexes follow the column order of the table: 1 user name, 2 access time, 3 byte count,
    // 6 URL.
    QCOMPARE(rows[0][6], url);
    QCOMPARE(rows[0][2], std::string("2024-05-06 07:08:09"));
    QCOMPARE(rows[0][3], std::string("-9000000000000000000"));
    // The byte count arrives twice, as text and as a number, and both must be exact.
    QCOMPARE(sentBytes, -9'000'000'000'000'000'000LL);
    QCOMPARE(rows[0][1], std::string());
    QVERIFY(!anyNull);
    // The first ten bytes are 0 to 9, NUL and tab among them, so the length is passed explicitly.
    // A pattern may hold a NUL, unlike a value compared with =.
    const QString pattern = QString::fromUtf8(url.substr(0, 10).data(), 10) + u"*"_qs;
    QCOMPARE(store->countRecords({u"対象URL like ?"_qs, {pattern}}), 1);
}

void ClickHouseStoreTest::importKeepsAllOrNothing()
{
    const ClickHouseEndpoint endpoint = inDatabase(u"staged"_qs);
    const std::unique_ptr<LogStore> store = OpenClickHouseStore(endpoint);
    Import(*store, {Row("/a", "2024-01-31 23:59:59"), Row("/b", "2024-02-01 00:00:00")});
    QCOMPARE(store->countRecords({}), 2);
    // All three rows are committed into the target before it is abandoned, yet the count has to
    // stay at 2.
    Import(*store, {Row("/c"), Row("/d"), Row("/e", "2023-12-01 00:00:00")}, false);
    QCOMPARE(store->countRecords({}), 2);
    // A second finished import adds to the rows of the first instead of replacing them: 2 + 2 = 4.
    Import(*store, {Row("/c"), Row("/d", "2023-12-01 00:00:00")});
    QCOMPARE(store->countRecords({}), 4);
    const std::optional<LogPeriod> period = store->readPeriod({});
    QVERIFY(period);
    QCOMPARE(period->first.toString(u"yyyy-MM-dd HH:mm:ss"_qs), u"2023-12-01 00:00:00"_qs);
    // The four rows fall on four days: 31 January, 1 February and 6 May 2024 (the default time of
    // Row) and 1 December 2023, which is also the start of the period.
    QCOMPARE(store->countDates({}), 4);
    // No stage is left behind.
    ClickHouseClient client(endpoint);
    QCOMPARE(client.query("SELECT name FROM system.tables WHERE database = 'staged' ORDER BY name"),
             std::string("WWW\n"));
}

void ClickHouseStoreTest::abandonedStagesDropped()
{
    const ClickHouseEndpoint endpoint = inDatabase(u"leftovers"_qs);
    ClickHouseClient client(endpoint);
    const ClickHouseTable table(endpoint);
    table.create(client);
    // "WWW_stagehand" has no underscore after "stage", so it is not a stage and must survive. It
    // would be caught by a LIKE pattern that leaves the underscores unescaped, as _ matches any
    // one character there.
    for (const char *name : {"WWW_stage_dead", "WWW_stage_busy", "WWW_stagehand", "QuilvoImports_stage_dead"})
        table.createLike(client, QString::fromLatin1(name));
    const std::string names = "SELECT name FROM system.tables WHERE database = 'leftovers' ORDER BY name";
    const std::string all = "QuilvoImports_stage_dead\nWWW\nWWW_stage_busy\nWWW_stage_dead\nWWW_stagehand\n";
    // Lets the new tables grow older than the one-second limit used below, with room for times cut
    // to whole seconds.
    QTest::qWait(2'100); // the server keeps its times to the second
    // Rows written into one stage now, as a running import's insert writes them.
    client.execute("INSERT INTO leftovers.WWW_stage_busy (" + ClickHouseTable::ColumnList() +
                   ") VALUES ('a', '', '2024-01-01 00:00:00', 1, '200', 'GET', '/', '')");
    // Nothing here is an hour old, so all five tables stay.
    table.dropAbandonedStages(client, std::chrono::hours(1));
    QCOMPARE(client.query(names), all);
    // The two "dead" tables have been idle for over two seconds and go. The busy one is just as
    // old, but its fresh insert keeps it: the last write counts, not the creation.
    table.dropAbandonedStages(client, std::chrono::seconds(1));
    QCOMPARE(client.query(names), std::string("WWW\nWWW_stage_busy\nWWW_stagehand\n"));
    QTest::qWait(2'100);
    // After another wait without writes the busy stage has become idle as well and is dropped,
    // while WWW itself stays whatever its age.
    table.dropAbandonedStages(client, std::chrono::seconds(1));
    QCOMPARE(client.query(names), std::string("WWW\nWWW_stagehand\n"));
}

void ClickHouseStoreTest::unstorableRowsRefused_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("time");
    // The bytes FF and FE do not occur in UTF-8 at all.
    QTest::newRow("text not UTF-8") << QByteArray("/\xff\xfe") << QByteArray("2024-01-01 00:00:00");
    // ED A0 80 has the shape of a three-byte character but would decode to U+D800, a surrogate,
    // which UTF-8 does not allow. A check of lead and continuation bytes alone would let it pass.
    QTest::newRow("surrogate in UTF-8") << QByteArray("/\xed\xa0\x80") << QByteArray("2024-01-01 00:00:00");
    QTest::newRow("no access time") << QByteArray("/a") << QByteArray();
    QTest::newRow("time before 1970") << QByteArray("/a") << QByteArray("1969-12-31 23:59:59");
    // 2023 is not a leap year, so the text has the right form but names no day.
    QTest::newRow("time that is none") << QByteArray("/a") << QByteArray("2023-02-29 00:00:00");
}

void ClickHouseStoreTest::unstorableRowsRefused()
{
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, time);
    const std::unique_ptr<LogStore> store = OpenClickHouseStore(inDatabase(u"refused"_qs));
    const std::unique_ptr<ImportTarget> target = store->importTarget();
    target->create();
    // The data rows share one database and each leaves two rows behind, so the count is compared
    // with what was there before: 0, then 2, then 4.
    const qint64 before = store->countRecords({});
    {
        const std::unique_ptr<RowSink> sink = target->open();
        sink->append(Row("/before"));
        // The refusal has to come from append itself, while the caller still knows which row it
        // was. The sink stays usable: the rows before and after are both committed, and the
        // refused one is not counted.
        QVERIFY_THROWS_EXCEPTION(StepError, sink->append(Row(url.toStdString(), time.toStdString())));
        sink->append(Row("/after"));
        sink->commit();
        QCOMPARE(sink->rowsCommitted(), 2);
    }
    target->finish();
    QCOMPARE(store->countRecords({}), before + 2);
}

void ClickHouseStoreTest::otherTableRefused()
{
    const ClickHouseEndpoint endpoint = inDatabase(u"other"_qs);
    // Has the right name and two genuine columns but not the rest, so finding a table WWW is not
    // enough to accept it. The refusal comes on opening the store, before any import or query.
    ClickHouseClient(endpoint).execute(
        "CREATE TABLE other.WWW (`ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ` String, `接続日時` DateTime) ENGINE = MergeTree ORDER BY `接続日時`");
    QVERIFY_THROWS_EXCEPTION(StepError, OpenClickHouseStore(endpoint));
}

void ClickHouseStoreTest::missingDatabaseRefused()
{
    // Built without inDatabase, which would create the database.
    ClickHouseEndpoint endpoint = server->endpoint();
    endpoint.database = u"nowhere"_qs;
    try {
        OpenClickHouseStore(endpoint);
        QFAIL("a missing database was not refused");
    } catch (const StepError &error) {
        // The message has to name the database, so that the user can see which part of the
        // location is wrong.
        QVERIFY2(error.description().contains(u"nowhere"_qs), qPrintable(error.description()));
    }
}

// The server stops while rows stream: the import fails with a StepError
// instead of waiting, and abandoning it returns at once.
void ClickHouseStoreTest::serverGoingAwayFailsTheImport()
{
    QString error;
    // A server of its own, as stopping the shared one would break other tests.
    const std::unique_ptr<ClickHouseServer> doomed = ClickHouseServer::Start(error);
    QVERIFY2(doomed, qPrintable(error));
    const std::unique_ptr<LogStore> store = OpenClickHouseStore(doomed->endpoint());
    const std::unique_ptr<ImportTarget> target = store->importTarget();
    target->create();
    QElapsedTimer timer;
    timer.start();
    bool failed = false;
    try {
        const std::unique_ptr<RowSink> sink = target->open();
        // Long URLs make the stream large, up to 400 MB of URL text over two million rows, so it
        // cannot all have been sent when the server stops after row 20,001.
        const std::string url(200, 'u');
        for (int i = 0; i < 2'000'000 && !failed; ++i) {
            sink->append(Row(url));
            if (i == 20'000)
                doomed->stop();
        }
        // The failure may surface in a later append, in commit or in finish; the try block covers
        // all three. Leaving it by an exception destroys the sink before abandon is called.
        sink->commit();
        target->finish();
    } catch (const StepError &) {
        failed = true;
    }
    QVERIFY(failed);
    target->abandon();
    // The time covers the appends, the failure and the abandon, so a wait on the dead server in
    // any of them fails the test.
    QVERIFY2(timer.elapsed() < 20'000, "the failed import took too long");
}

QTEST_GUILESS_MAIN(ClickHouseStoreTest)
#include "ClickHouseStoreTest.moc"
