// The connection check against a server of the test's own: every refusal in
// Japanese with the server's text and never the password, the table WWW made
// only when the user agrees, a check cancelled from another thread, and the
// recent servers kept in the settings without a password.
#include "ConnectFixture.h"
#include "analyzer/connect/ConnectionFields.h"
#include "analyzer/connect/RecentServers.h"
#include "analyzer/connect/ServerConnector.h"
#include "analyzer/store/ClickHouseError.h"
#include "analyzer/store/ClickHouseTable.h"
#include "common/ErrorReport.h"
#include "common/SettingsStore.h"
#include "support/ClickHouseServer.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QtTest>
#include <thread>

using namespace quilvo;
using quilvo::test::ClickHouseServer;

// QTest::addColumn and QFETCH carry a ConnectionFields through Qt's metatype system in the
// fieldsRefused rows. The macro has to stand at global scope, so it precedes the unnamed namespace
// and names the type in full.
Q_DECLARE_METATYPE(quilvo::ConnectionFields)

namespace {

// Distinctive enough to be searched for: refusals() looks for this text in every message, so a
// short or common word here could match by accident.
const QString kWrongPassword = QStringLiteral("Wr0ng-pa55-for-keeper");

// The text the check refused with, or empty when it accepted.
QString RefusalOf(const ClickHouseEndpoint &endpoint)
{
    // The connection itself is dropped; only the way the check ended matters. Just StepError is
    // turned into text, so an exception of another type leaves this function and fails the test.
    try {
        test::ConnectServer(endpoint);
    } catch (const StepError &error) {
        // The report shows it as it is: the text carries its own cause.
        return ErrorReportText(error.description(), error.number());
    }
    // Also reached when ConnectServer returns nullopt because the user declined. An empty text
    // therefore means only that nothing was thrown, and refusals() fails on it because its
    // expected words are missing.
    return {};
}

} // namespace

// The slots share one server and one silent listener, started once in initTestCase(). Tests that
// need a database of their own make it anew under its own name, so they don't depend on what an
// earlier one left behind. The field tests and the recent server order test use no server at all.
class ServerConnectorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void missingTableMadeOnlyWhenAgreed_data();
    void missingTableMadeOnlyWhenAgreed();
    void presentTableOpensWithoutQuestion();
    void cancelEndsCheckOfSilentServer();
    void fieldsRefused_data();
    void fieldsRefused();
    void fieldsAccepted();
    void recentServersNewestFirstWithoutDuplicates();
    void recentServersKeepNoPassword();

private:
    // Returns a fresh endpoint by value, password included, so a test can change its port, user or
    // timeout without touching the next one.
    ClickHouseEndpoint keeper(const QString &database) const { return m_servers.keeper(database); }
    // Valid only after m_servers.start() has succeeded in initTestCase(), since the pointer is
    // dereferenced unchecked.
    const ClickHouseServer &server() const { return *m_servers.server; }

    // Declared before m_servers, so the environment is set up first and is still there while the
    // servers are being destroyed.
    test::TestEnvironment m_env;
    test::ConnectServers m_servers;
};

void ServerConnectorTest::initTestCase()
{
    // A skip in initTestCase() skips the whole class, including the tests that never talk to a
    // server.
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QString error = m_servers.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    ClickHouseClient client(server().endpoint());
    test::FreshDatabase(client, QStringLiteral("other_columns"));
    test::CreateOtherTableWww(client, QStringLiteral("other_columns"));
    test::FreshDatabase(client, QStringLiteral("no_table"));
}

// Each row spoils one thing about an endpoint that would otherwise work. The column words is the
// complete Japanese first line, serverText a piece of the bracketed cause after it.
void ServerConnectorTest::refusals_data()
{
    QTest::addColumn<ClickHouseEndpoint>("endpoint");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("serverText");

    ClickHouseEndpoint down = keeper(QStringLiteral("default"));
    // The port is picked here and also put into the expected words, so the row checks that the
    // message names the port really tried.
    down.port = test::FreePort();
    QTest::newRow("server down")
        << down << QStringLiteral("ｻｰﾊﾞｰ 127.0.0.1:%1 に接続できません。ﾎｽﾄとﾎﾟｰﾄを確認してください。").arg(down.port)
        << QStringLiteral("cannot connect");

    ClickHouseEndpoint wrongPassword = keeper(QStringLiteral("default"));
    wrongPassword.password = kWrongPassword;
    QTest::newRow("wrong password") << wrongPassword << QStringLiteral("ﾕｰｻﾞｰ名またはﾊﾟｽﾜｰﾄﾞが正しくありません。")
                                    << QStringLiteral("Code: 193");

    ClickHouseEndpoint unknownUser = keeper(QStringLiteral("default"));
    // Answered with the same Japanese words as a wrong password, so the user can't tell which of
    // the two was wrong from that line; only the server's code differs, 192 here against 193
    // above.
    unknownUser.user = QStringLiteral("nobody");
    QTest::newRow("unknown user") << unknownUser << QStringLiteral("ﾕｰｻﾞｰ名またはﾊﾟｽﾜｰﾄﾞが正しくありません。")
                                  << QStringLiteral("Code: 192");

    QTest::newRow("missing database") << keeper(QStringLiteral("no_such_db"))
                                      << QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ no_such_db がｻｰﾊﾞｰにありません。")
                                      << QStringLiteral("Code: 81");

    QTest::newRow("other columns") << keeper(QStringLiteral("other_columns"))
                                   << QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ other_columns のﾃｰﾌﾞﾙ WWW はﾛｸﾞのﾃｰﾌﾞﾙと列が違います。")
                                   << QStringLiteral("does not have the columns of a log table");

    ClickHouseEndpoint unknownCluster = keeper(QStringLiteral("default"));
    unknownCluster.cluster = QStringLiteral("no_such_cluster");
    QTest::newRow("unknown cluster") << unknownCluster
                                     << QStringLiteral("ｸﾗｽﾀｰ no_such_cluster がｻｰﾊﾞｰの設定にありません。")
                                     << QStringLiteral("system.clusters");

    // This user may only read. The row shows that the missing right is reported as a refusal,
    // before the question whether to make the table comes up.
    ClickHouseEndpoint reader = server().endpointOf(QString::fromLatin1(ClickHouseServer::kReadonlyUser), {});
    reader.database = QStringLiteral("no_table");
    QTest::newRow("table missing, no right to make it")
        << reader
        << QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ no_table にﾃｰﾌﾞﾙ WWW がなく、ﾕｰｻﾞｰ reader にはそれを作成する権限がありません。")
        << QStringLiteral("readonly = 1");

    ClickHouseEndpoint silent = keeper(QStringLiteral("default"));
    silent.port = m_servers.silent.serverPort();
    // Keeps the row short and is also the source of "within 1 s" below; change both together.
    silent.readTimeout = std::chrono::seconds(1);
    QTest::newRow("server silent")
        << silent << QStringLiteral("ｻｰﾊﾞｰ 127.0.0.1:%1 が時間内に応答しませんでした。").arg(silent.port)
        << QStringLiteral("did not answer within 1 s");
}

void ServerConnectorTest::refusals()
{
    QFETCH(ClickHouseEndpoint, endpoint);
    QFETCH(QString, words);
    QFETCH(QString, serverText);
    // Has to exist before the check runs, so that a question asked by mistake is recorded in
    // messages. No answer is queued because none should be needed.
    test::ScriptedPrompt prompt;
    const QString text = RefusalOf(endpoint);
    // The line break and bracket are part of the comparison, so words must be the entire first
    // line and not just its beginning. For a wrong password the text has to read: the Japanese
    // sentence, a new line, then "(" with the cause up to a final ")".
    QVERIFY2(text.startsWith(words + QStringLiteral("\n(")), qPrintable(text));
    QVERIFY2(text.contains(serverText), qPrintable(text));
    QVERIFY(text.endsWith(QLatin1Char(')')));
    // Both passwords are looked for in every row, whichever of them the endpoint carried.
    for (const QString &password : {QString::fromLatin1(ClickHouseServer::kPassword), kWrongPassword})
        QVERIFY2(!text.contains(password), qPrintable(text));
    // A refusal asks nothing: not even to make a table the user could not make.
    QVERIFY(prompt.messages.isEmpty());
}

void ServerConnectorTest::missingTableMadeOnlyWhenAgreed_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(Yes);
    QTest::newRow("no") << int(No);
}

void ServerConnectorTest::missingTableMadeOnlyWhenAgreed()
{
    QFETCH(int, answer);
    // The answer is part of the name, so the yes row and the no row work on separate databases and
    // a table made by one can't be seen by the other.
    const QString database = QStringLiteral("made_%1").arg(answer);
    ClickHouseClient admin(server().endpoint());
    test::FreshDatabase(admin, database);
    test::ScriptedPrompt prompt;
    // Queued before the call, because ConnectServer asks on this thread and needs the answer
    // before it can return.
    prompt.messageAnswers.enqueue(answer);

    const std::optional<ServerConnection> connection = test::ConnectServer(keeper(database));

    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].buttons, MsgButtons::YesNo);
    QVERIFY(prompt.messages[0].text.contains(QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ %1 にﾃｰﾌﾞﾙ WWW がありません。").arg(database)));
    // Looked up with the admin client rather than through the connection, since after a no there
    // is no connection. Declining is not an error: ConnectServer returns nullopt and leaves the
    // database as it was.
    QCOMPARE(test::HasTableWww(admin, database), answer == Yes);
    QCOMPARE(connection.has_value(), answer == Yes);
    if (connection) {
        // The table made is a log table the store reads, and what the main window names.
        QCOMPARE(connection->store->countRecords({}), 0);
        // The location names user, host, port and database but leaves out the password, which
        // stays available in the endpoint checked next.
        QCOMPARE(connection->location,
                 QStringLiteral("clickhouse://keeper@127.0.0.1:%1/%2").arg(server().httpPort()).arg(database));
        QCOMPARE(connection->endpoint.password, QString::fromLatin1(ClickHouseServer::kPassword));
    }
}

void ServerConnectorTest::presentTableOpensWithoutQuestion()
{
    const QString database = QStringLiteral("logs");
    ClickHouseClient admin(server().endpoint());
    test::FreshDatabase(admin, database);
    ClickHouseEndpoint endpoint = keeper(database);
    // The endpoint tells which database gets the table; the admin client is the one that runs the
    // statement.
    ClickHouseTable(endpoint).create(admin);
    // Only one column is given, and the others take their defaults. The two rows are what
    // countRecords() has to find below, which shows that the check left an existing table's data
    // alone.
    admin.execute("INSERT INTO logs.WWW (`接続日時`) VALUES ('2026-01-02 03:04:05'), ('2026-01-03 03:04:05')");
    test::ScriptedPrompt prompt;

    const std::optional<ServerConnection> connection = test::ConnectServer(endpoint);

    QVERIFY(connection);
    QVERIFY(prompt.messages.isEmpty());
    QCOMPARE(connection->store->countRecords({}), 2);
    QVERIFY(!connection->location.contains(QString::fromLatin1(ClickHouseServer::kPassword)));
}

void ServerConnectorTest::cancelEndsCheckOfSilentServer()
{
    ClickHouseEndpoint endpoint = keeper(QStringLiteral("default"));
    endpoint.port = m_servers.silent.serverPort();
    // Far above the 7 s allowed at the end, so a check that ended by its own timeout could not
    // pass for a cancelled one.
    endpoint.readTimeout = std::chrono::seconds(30);
    ServerConnector connector(endpoint);
    // The pause lets inspect() get as far as waiting for the silent server, so the cancel meets a
    // request under way. The lambda holds connector by reference, which is sound because the
    // thread is joined before this function ends.
    std::thread canceller([&connector] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        connector.cancel();
    });
    QElapsedTimer clock;
    clock.start();
    bool threw = false;
    // Caught here so that join() is reached: destroying a std::thread that is still joinable ends
    // the whole program.
    try {
        connector.inspect();
    } catch (const StepError &) {
        threw = true;
    }
    // Joined before the first QVERIFY, since a failing one returns from the function at once.
    canceller.join();
    QVERIFY(threw);
    QVERIFY(connector.cancelled());
    // Long before the read timeout; the kill sent after the cancel waits at most 5 s for a server that
    // answers nothing at all.
    QVERIFY2(clock.elapsed() < 7000, qPrintable(QString::number(clock.elapsed())));
}

void ServerConnectorTest::fieldsRefused_data()
{
    QTest::addColumn<ConnectionFields>("fields");
    QTest::addColumn<QString>("notice");
    // The values are in the order host, port, database, cluster, user, password. The empty cluster
    // is no mistake: that field may be left out.
    const ConnectionFields good{"logs.example", "8123", "default", "", "default", "pw"};
    // Copies good for every row and applies one change, so each refusal can only come from the
    // field the row names.
    auto with = [&good](auto change) {
        ConnectionFields fields = good;
        change(fields);
        return fields;
    };
    const QString badName = QStringLiteral("ﾎｽﾄ、ﾃﾞｰﾀﾍﾞｰｽ、ｸﾗｽﾀｰまたはﾕｰｻﾞｰに使えない文字があります。");
    const QString badPort = QStringLiteral("ﾎﾟｰﾄには 1 から 65535 までの数を入力してください。");
    // Two blanks count as nothing entered, so this expects the notice for an empty host and not
    // the one for unusable characters.
    QTest::newRow("no host") << with([](auto &f) { f.host = "  "; }) << QStringLiteral("ﾎｽﾄを入力してください。");
    // 0 and 65536 lie just outside the range 1 to 65535 on either side; 81x makes sure that a
    // number with something after it is not read as 81.
    QTest::newRow("port 0") << with([](auto &f) { f.port = "0"; }) << badPort;
    QTest::newRow("port 65536") << with([](auto &f) { f.port = "65536"; }) << badPort;
    QTest::newRow("port not a number") << with([](auto &f) { f.port = "81x"; }) << badPort;
    QTest::newRow("no database") << with([](auto &f) { f.database = ""; })
                                 << QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽを入力してください。");
    QTest::newRow("no user") << with([](auto &f) { f.user = ""; }) << QStringLiteral("ﾕｰｻﾞｰを入力してください。");
    QTest::newRow("host with a slash") << with([](auto &f) { f.host = "a/b"; }) << badName;
    QTest::newRow("database with a dash") << with([](auto &f) { f.database = "web-logs"; }) << badName;
    QTest::newRow("cluster with a blank") << with([](auto &f) { f.cluster = "two shards"; }) << badName;
    QTest::newRow("user with a colon") << with([](auto &f) { f.user = "a:b"; }) << badName;
}

void ServerConnectorTest::fieldsRefused()
{
    QFETCH(ConnectionFields, fields);
    QFETCH(QString, notice);
    QString error;
    QVERIFY(!EndpointOfFields(fields, error));
    // Only the beginning is compared, so the notice may be followed by more text.
    QVERIFY2(error.startsWith(notice), qPrintable(error));
}

void ServerConnectorTest::fieldsAccepted()
{
    QString error;
    // Every field has blanks around it: they are cut from all but the password, and " 9123 " still
    // becomes the number 9123. The host keeps its capitals.
    const std::optional<ClickHouseEndpoint> endpoint =
        EndpointOfFields({" Logs.Example ", " 9123 ", " web ", " shards ", " keeper ", " pass word "}, error);
    QVERIFY2(endpoint, qPrintable(error));
    QCOMPARE(endpoint->host, QStringLiteral("Logs.Example"));
    QCOMPARE(endpoint->port, 9123);
    QCOMPARE(endpoint->database, QStringLiteral("web"));
    QCOMPARE(endpoint->cluster, QStringLiteral("shards"));
    QCOMPARE(endpoint->user, QStringLiteral("keeper"));
    // A password is taken as typed, its blanks and all.
    QCOMPARE(endpoint->password, QStringLiteral(" pass word "));
}

void ServerConnectorTest::recentServersNewestFirstWithoutDuplicates()
{
    RecentServers recent;
    // One server more than the list keeps. Only the sixth gets a cluster, so that a cluster loaded
    // into the wrong entry would show.
    for (int i = 1; i <= 6; ++i) {
        ClickHouseEndpoint endpoint;
        endpoint.host = QStringLiteral("host%1").arg(i);
        endpoint.port = 9000 + i;
        endpoint.database = QStringLiteral("db%1").arg(i);
        endpoint.user = QStringLiteral("user%1").arg(i);
        if (i == 6)
            endpoint.cluster = QStringLiteral("shards");
        recent.Remember(endpoint);
    }
    // host3 again, its name in other letters: moved to the front, not listed twice.
    ClickHouseEndpoint again;
    // Port, database and user equal those of the loop's third server (9000 + 3, db3, user3); only
    // the letter case of the host differs, and that must not make it a new server.
    again.host = QStringLiteral("HOST3");
    again.port = 9003;
    again.database = QStringLiteral("db3");
    again.user = QStringLiteral("user3");
    recent.Remember(again);
    {
        // The block ends the writing store before a second one loads, so the entries below come
        // from what was stored and not from this object's memory.
        SettingsStore store(kAnalyzerApplication);
        recent.Store(store);
        QVERIFY(store.Sync());
    }
    const RecentServers loaded = RecentServers::Load(SettingsStore(kAnalyzerApplication));
    QStringList hosts;
    for (const ClickHouseEndpoint &endpoint : loaded.entries())
        hosts.append(endpoint.host);
    // Six servers and one repeat leave five entries: HOST3 in front with its latest spelling, then
    // 6, 5, 4 and 2. The oldest, host1, has dropped out.
    QCOMPARE(hosts, (QStringList{"HOST3", "host6", "host5", "host4", "host2"}));
    const ClickHouseEndpoint &sixth = loaded.entries()[1];
    QCOMPARE(sixth.port, 9006);
    QCOMPARE(sixth.database, QStringLiteral("db6"));
    QCOMPARE(sixth.user, QStringLiteral("user6"));
    QCOMPARE(sixth.cluster, QStringLiteral("shards"));
    // The entry after it, host5, was remembered without a cluster and must come back with an empty
    // one.
    QCOMPARE(loaded.entries()[2].cluster, QString());
}

void ServerConnectorTest::recentServersKeepNoPassword()
{
    ClickHouseClient admin(server().endpoint());
    test::FreshDatabase(admin, QStringLiteral("kept"));
    ClickHouseTable(keeper(QStringLiteral("kept"))).create(admin);
    const std::optional<ServerConnection> connection = test::ConnectServer(keeper(QStringLiteral("kept")));
    QVERIFY(connection);
    {
        SettingsStore store(kAnalyzerApplication);
        // Loaded first, so the new server joins the entries already stored instead of replacing
        // them.
        RecentServers recent = RecentServers::Load(store);
        // This endpoint still carries the password, as the connection needs it; the test would
        // prove nothing with one that had none.
        recent.Remember(connection->endpoint);
        recent.Store(store);
        QVERIFY(store.Sync());
    }
    const QByteArray bytes = test::AnalyzerSettingsBytes();
    // Shows that the server really reached the file. Without this, an empty file would satisfy the
    // two checks that follow.
    QVERIFY(bytes.contains("keeper@127.0.0.1"));
    QVERIFY(!bytes.contains(ClickHouseServer::kPassword));
    // Nor in any spelling a settings file may give it (percent- or backslash-escaped).
    QVERIFY(!bytes.contains("s3cr"));
    // The server just remembered is the newest and so the front entry; loaded again, it has no
    // password.
    QVERIFY(RecentServers::Load(SettingsStore(kAnalyzerApplication)).entries().front().password.isEmpty());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ServerConnectorTest)
#include "tst_ServerConnector.moc"
