// The HTTP client against a real server of the test's own: answers, the
// server's refusals, a server that is down or silent, cancelling, and a
// million rows each way.
#include "support/ClickHouseServer.h"
#include "analyzer/store/ClickHouseClient.h"
#include "common/ErrorReport.h"
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cstring>
#include <thread>

using namespace quilvo;
using quilvo::test::ClickHouseServer;

Q_DECLARE_METATYPE(ClickHouseError::Kind)

namespace {

constexpr int kMillionRows = 1'000'000;

// A port on 127.0.0.1 that nobody listens on.
int FreePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Runs call and returns the ClickHouseError it throws; fails the test when it throws none.
template <typename Call>
std::optional<ClickHouseError> ErrorOf(Call call)
{
    try {
        call();
    } catch (const ClickHouseError &error) {
        return error;
    }
    return std::nullopt;
}

// The row n of the big table in RowBinary: UInt64 n, String "/page/<n mod 1000>.html".
std::string PagePath(std::uint64_t n)
{
    return "/page/" + std::to_string(n % 1000) + ".html";
}

void AppendRow(std::string &out, std::uint64_t n)
{
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>((n >> (8 * i)) & 0xff);
    out.append(bytes, 8);
    const std::string path = PagePath(n);
    out.push_back(static_cast<char>(path.size())); // under 128: a one-byte length
    out += path;
}

} // namespace

class ClickHouseClientTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ClickHouseServer> m_server;

    int runningQueries(const char *marker)
    {
        ClickHouseClient client(m_server->endpoint());
        return std::stoi(client.query(std::string("SELECT count() FROM system.processes WHERE query LIKE '%") +
                                      marker + "%' AND query NOT LIKE '%system.processes%'"));
    }

    bool waitForQueries(const char *marker, int count, int withinMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (runningQueries(marker) != count) {
            if (timer.elapsed() > withinMs)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QString error;
        m_server = ClickHouseServer::Start(error);
        QVERIFY2(m_server, qPrintable(error));
        qInfo("clickhouse-server answered %lld ms after its start", qint64(m_server->startupTime().count()));
    }

    void roundTrip()
    {
        ClickHouseClient client(m_server->endpoint());
        client.execute("CREATE DATABASE IF NOT EXISTS other");
        ClickHouseEndpoint other = m_server->endpoint();
        other.database = QStringLiteral("other");
        ClickHouseClient inOther(other);
        // Unqualified names are the endpoint's database's.
        inOther.execute("CREATE TABLE words (n UInt32, s String) ENGINE = Memory");
        inOther.execute("INSERT INTO words VALUES (1, '接続日時'), (2, 'a\\tb')");
        QCOMPARE(inOther.query("SELECT currentDatabase()"), std::string("other\n"));
        QCOMPARE(client.query("SELECT n, s FROM other.words ORDER BY n FORMAT TabSeparated"),
                 std::string("1\t接続日時\n2\ta\\tb\n"));
        // Characters that mean something in a URL or a form, in the body and in the INSERT's URL parameter.
        QCOMPARE(client.query("SELECT 'a&b=c%20+d?#'"), std::string("a&b=c%20+d?#\n"));
        inOther.insertStreamed("INSERT INTO words /* a&b=c%20+d?# */ FORMAT TabSeparated", [](std::string &piece) {
            piece += "3\tx&y=%41+\n";
            return false;
        });
        QCOMPARE(inOther.query("SELECT s FROM words WHERE n = 3"), std::string("x&y=%41+\n"));
        // A proxy named in the environment is not used: it would see the password, and it is not the server.
        const QByteArray proxy = QStringLiteral("http://127.0.0.1:%1").arg(FreePort()).toLatin1();
        qputenv("http_proxy", proxy);
        qputenv("HTTP_PROXY", proxy);
        const auto viaProxy = ErrorOf([&] { QCOMPARE(client.query("SELECT 7"), std::string("7\n")); });
        qunsetenv("http_proxy");
        qunsetenv("HTTP_PROXY");
        QVERIFY2(!viaProxy, qPrintable(viaProxy->description()));
        // The same handle again and again: its connection is reused.
        for (int i = 0; i < 50; ++i)
            QCOMPARE(client.query("SELECT " + std::to_string(i)), std::to_string(i) + "\n");
        QCOMPARE(inOther.location(),
                 QStringLiteral("clickhouse://default@127.0.0.1:%1/other").arg(m_server->httpPort()));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("serverWords");
        const QString keeper = QLatin1String(ClickHouseServer::kPasswordUser);
        const QString password = QLatin1String(ClickHouseServer::kPassword);
        QTest::newRow("bad SQL") << "default" << "" << "default" << "SELEC 1" << 62 << "Syntax error";
        QTest::newRow("unknown table") << "default" << "" << "default" << "SELECT * FROM nosuch" << 60
                                       << "doesn't exist";
        QTest::newRow("unknown database") << "default" << "" << "nosuch" << "SELECT 1" << 81 << "nosuch doesn't exist";
        QTest::newRow("wrong password") << keeper << password.left(8) << "default" << "SELECT 1" << 193
                                        << "Wrong password";
        QTest::newRow("no password") << keeper << "" << "default" << "SELECT 1" << 194 << "Password required";
        QTest::newRow("right password, bad SQL") << keeper << password << "default" << "SELEC 1" << 62
                                                 << "Syntax error";
    }

    void refusals()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, database);
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(QString, serverWords);
        ClickHouseEndpoint endpoint = m_server->endpointOf(user, password);
        endpoint.database = database;
        ClickHouseClient client(endpoint);
        for (const bool streamed : {false, true}) {
            const auto error = ErrorOf([&] {
                if (streamed)
                    client.queryStreamed(sql.toStdString(), [](std::string_view) { return true; });
                else
                    client.query(sql.toStdString());
            });
            QVERIFY(error);
            QCOMPARE(error->kind(), ClickHouseError::Kind::Refused);
            QCOMPARE(error->serverCode(), code);
            const QString text = error->description();
            QVERIFY2(text.startsWith(QStringLiteral("the ClickHouse server refused the request: Code: %1").arg(code)),
                     qPrintable(text));
            QVERIFY2(text.contains(serverWords), qPrintable(text));
            QVERIFY2(password.isEmpty() || !text.contains(password), qPrintable(text));
            // The report leads with the cause in Japanese, never a file error's that shares the server's number.
            QCOMPARE(ErrorReportText(text, error->number()),
                     QStringLiteral("ｻｰﾊﾞｰが要求を拒否しました。\n(") + text + QLatin1Char(')'));
        }
    }

    // The server meets the error after it began to send rows: its message then follows the rows.
    void errorAfterRows()
    {
        ClickHouseClient client(m_server->endpoint());
        const std::string sql = "SELECT throwIf(number = 3000000) FROM system.numbers";
        std::size_t received = 0;
        bool sawErrorText = false;
        const auto streamed = ErrorOf([&] {
            client.queryStreamed(sql, [&](std::string_view piece) {
                received += piece.size();
                sawErrorText = sawErrorText || piece.find("Code: ") != std::string_view::npos;
                return true;
            });
        });
        QVERIFY(streamed);
        QCOMPARE(streamed->kind(), ClickHouseError::Kind::Refused);
        QCOMPARE(streamed->serverCode(), 395);
        QVERIFY(received > 1'000'000);
        QVERIFY(!sawErrorText);
        const auto whole = ErrorOf([&] { client.query(sql); });
        QVERIFY(whole);
        QCOMPARE(whole->serverCode(), 395);
    }

    void noAnswer_data()
    {
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<int>("withinMs");
        QTest::addColumn<ClickHouseError::Kind>("kind");
        QTest::addColumn<QString>("message"); // its start; %1 the port
        QTest::addColumn<QString>("words");   // the error report's lead
        QTest::newRow("server down") << true << 1000 << ClickHouseError::Kind::CannotConnect
                                     << "cannot connect to the ClickHouse server at 127.0.0.1:%1 ("
                                     << "ｻｰﾊﾞｰに接続できません。";
        // The read timeout is 1 s; the server would answer after 3 s.
        QTest::newRow("server silent") << false << 2500 << ClickHouseError::Kind::NoAnswer
                                       << "the ClickHouse server did not answer within 1 s"
                                       << "ｻｰﾊﾞｰから応答がありません。";
    }

    void noAnswer()
    {
        QFETCH(bool, serverDown);
        QFETCH(int, withinMs);
        QFETCH(ClickHouseError::Kind, kind);
        QFETCH(QString, message);
        QFETCH(QString, words);
        ClickHouseEndpoint endpoint = m_server->endpointOf(QLatin1String(ClickHouseServer::kPasswordUser),
                                                           QLatin1String(ClickHouseServer::kPassword));
        endpoint.readTimeout = std::chrono::seconds(1);
        if (serverDown)
            endpoint.port = FreePort();
        ClickHouseClient client(endpoint);
        QElapsedTimer timer;
        timer.start();
        const auto error = ErrorOf([&] { client.query("SELECT sleep(3)"); });
        QVERIFY(error);
        QVERIFY2(timer.elapsed() < withinMs, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(error->kind(), kind);
        const QString text = error->description();
        QVERIFY2(text.startsWith(serverDown ? message.arg(endpoint.port) : message), qPrintable(text));
        QCOMPARE(ErrorReportText(text, error->number()), words + QStringLiteral("\n(") + text + QLatin1Char(')'));
        QVERIFY2(!text.contains(endpoint.password), qPrintable(text));
        QVERIFY(!client.location().contains(endpoint.password));
    }

    void cancel_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<bool>("byCheck"); // the client's cancel check answers true, instead of cancel()
        // Each query holds a marker number that finds it in system.processes.
        QTest::newRow("query, nothing sent yet") << 0 << false;
        QTest::newRow("rows streamed") << 1 << false;
        QTest::newRow("rows inserted") << 2 << false;
        // Asked while the server says nothing, too.
        QTest::newRow("query, nothing sent yet, by check") << 0 << true;
        QTest::newRow("rows streamed, by check") << 1 << true;
        QTest::newRow("rows inserted, by check") << 2 << true;
    }

    void cancel()
    {
        QFETCH(int, call);
        QFETCH(bool, byCheck);
        ClickHouseClient setup(m_server->endpoint());
        setup.execute("CREATE TABLE IF NOT EXISTS sink (n UInt64) ENGINE = Null");
        ClickHouseClient client(m_server->endpoint());
        std::atomic<bool> wanted{false};
        if (byCheck)
            client.setCancelCheck([&wanted] { return wanted.load(); });
        std::optional<ClickHouseError> error;
        std::chrono::steady_clock::time_point ended;
        std::thread running([&] {
            error = ErrorOf([&] {
                if (call == 0)
                    client.query("SELECT count() FROM system.numbers WHERE number != 7771");
                else if (call == 1)
                    client.queryStreamed("SELECT number FROM system.numbers WHERE number != 7771",
                                         [](std::string_view) { return true; });
                else
                    client.insertStreamed("INSERT INTO sink /* 7771 */ FORMAT TabSeparated", [](std::string &piece) {
                        for (int i = 0; i < 100'000; ++i)
                            piece += "7771\n";
                        return true;
                    });
            });
            ended = std::chrono::steady_clock::now();
        });
        const bool started = waitForQueries("7771", 1, 5000);
        const auto cancelled = std::chrono::steady_clock::now();
        if (byCheck)
            wanted = true;
        else
            client.cancel();
        running.join();
        wanted = false;
        const auto endedAfter = std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancelled).count();
        QVERIFY(started);
        QVERIFY(error);
        QCOMPARE(error->kind(), ClickHouseError::Kind::Cancelled);
        QCOMPARE(error->description(), QStringLiteral("cancelled"));
        // A check is asked often enough to end even a silent query at once.
        QVERIFY2(endedAfter < (byCheck ? 600 : 1500), qPrintable(QString::number(qint64(endedAfter))));
        QVERIFY2(waitForQueries("7771", 0, 2000), "the query still runs on the server");
        // Cancelled stays cancelled until the caller lets it go on.
        const auto later = ErrorOf([&] { client.query("SELECT 1"); });
        QVERIFY(later && later->kind() == ClickHouseError::Kind::Cancelled);
        client.resetCancel();
        QCOMPARE(client.query("SELECT 1"), std::string("1\n"));
    }

    void serverGoesAway_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::newRow("rows streamed") << false;
        QTest::newRow("rows inserted") << true;
    }

    // A server of its own that crashes in the middle of a request.
    void serverGoesAway()
    {
        QFETCH(bool, inserting);
        QString error;
        const auto server = ClickHouseServer::Start(error);
        QVERIFY2(server, qPrintable(error));
        ClickHouseClient client(server->endpoint());
        client.execute("CREATE TABLE sink (n UInt64) ENGINE = Null");
        std::size_t moved = 0;
        const auto failure = ErrorOf([&] {
            const auto crashOnce = [&](std::size_t bytes) {
                moved += bytes;
                if (moved > 10'000'000)
                    server->crash();
            };
            if (inserting)
                client.insertStreamed("INSERT INTO sink FORMAT TabSeparated", [&](std::string &piece) {
                    for (int i = 0; i < 100'000; ++i)
                        piece += "12345\n";
                    crashOnce(piece.size());
                    return true;
                });
            else
                client.queryStreamed("SELECT number FROM system.numbers", [&](std::string_view piece) {
                    crashOnce(piece.size());
                    return true;
                });
        });
        QVERIFY(failure);
        QCOMPARE(failure->kind(), ClickHouseError::Kind::Broken);
        QVERIFY2(failure->description().startsWith(
                     QStringLiteral("the connection to the ClickHouse server at 127.0.0.1:%1 broke (")
                         .arg(server->httpPort())),
                 qPrintable(failure->description()));
        // The next request finds nobody there.
        const auto next = ErrorOf([&] { client.query("SELECT 1"); });
        QVERIFY(next && next->kind() == ClickHouseError::Kind::CannotConnect);
    }

    void callbackFailures()
    {
        ClickHouseClient client(m_server->endpoint());
        client.execute("CREATE TABLE IF NOT EXISTS sink (n UInt64) ENGINE = Null");
        // A caller's own exception passes through as it is.
        try {
            int calls = 0;
            client.insertStreamed("INSERT INTO sink FORMAT TabSeparated", [&](std::string &piece) {
                if (++calls == 3)
                    throw std::runtime_error("the log cannot be read");
                piece.append(100'000, '1').append("\n");
                return true;
            });
            QFAIL("no exception");
        } catch (const std::runtime_error &error) {
            QCOMPARE(error.what(), std::string("the log cannot be read"));
        }
        try {
            client.queryStreamed("SELECT number FROM system.numbers", [](std::string_view) -> bool {
                throw std::runtime_error("the output is full");
            });
            QFAIL("no exception");
        } catch (const std::runtime_error &error) {
            QCOMPARE(error.what(), std::string("the output is full"));
        }
        // Stopping a stream early is no error; the client goes on.
        std::size_t received = 0;
        client.queryStreamed("SELECT number FROM system.numbers", [&](std::string_view piece) {
            received += piece.size();
            return received < 5'000'000;
        });
        QVERIFY(received >= 5'000'000);
        QCOMPARE(client.query("SELECT 2"), std::string("2\n"));
        // A row the server cannot read, after many it took.
        const auto badRow = ErrorOf([&] {
            int calls = 0;
            client.insertStreamed("INSERT INTO sink FORMAT TabSeparated", [&](std::string &piece) {
                for (int i = 0; i < 200'000; ++i)
                    piece += "12345\n";
                if (++calls < 5)
                    return true;
                piece += "not a number\n";
                return false;
            });
        });
        QVERIFY(badRow);
        QCOMPARE(badRow->kind(), ClickHouseError::Kind::Refused);
        QVERIFY2(badRow->serverCode() != 0, qPrintable(badRow->description()));
    }

    void millionRows()
    {
        ClickHouseClient client(m_server->endpoint());
        client.execute("DROP TABLE IF EXISTS pages");
        client.execute("CREATE TABLE pages (n UInt64, path String) ENGINE = MergeTree ORDER BY n");
        std::uint64_t next = 0;
        std::size_t largestPiece = 0;
        QElapsedTimer timer;
        timer.start();
        client.insertStreamed("INSERT INTO pages FORMAT RowBinary", [&](std::string &piece) {
            while (piece.size() < (std::size_t{1} << 20) && next < kMillionRows)
                AppendRow(piece, next++);
            largestPiece = std::max(largestPiece, piece.size());
            return next < kMillionRows;
        });
        const qint64 insertMs = timer.elapsed();
        QCOMPARE(client.query("SELECT count(), sum(n), uniqExact(path) FROM pages"),
                 std::string("1000000\t499999500000\t1000\n"));

        timer.restart();
        std::string carry; // a row cut at a piece's end
        std::uint64_t expected = 0;
        bool allRight = true;
        std::size_t largestReceived = 0;
        client.queryStreamed("SELECT n, path FROM pages ORDER BY n FORMAT RowBinary", [&](std::string_view piece) {
            largestReceived = std::max(largestReceived, piece.size());
            carry.append(piece);
            std::size_t at = 0;
            while (carry.size() - at >= 9 && carry.size() - at >= 9 + std::size_t(carry[at + 8])) {
                std::uint64_t n = 0;
                for (int i = 7; i >= 0; --i)
                    n = (n << 8) | static_cast<unsigned char>(carry[at + i]);
                const std::size_t length = static_cast<unsigned char>(carry[at + 8]);
                allRight = allRight && n == expected && carry.compare(at + 9, length, PagePath(n)) == 0;
                ++expected;
                at += 9 + length;
            }
            carry.erase(0, at);
            return true;
        });
        const qint64 readMs = timer.elapsed();
        qInfo("1,000,000 rows: inserted in %lld ms, read back in %lld ms", insertMs, readMs);
        QVERIFY(allRight);
        QCOMPARE(expected, std::uint64_t(kMillionRows));
        QVERIFY(carry.empty());
        // Memory stays at about one piece each way.
        QVERIFY2(largestReceived <= (std::size_t{2} << 20), qPrintable(QString::number(largestReceived)));
        QVERIFY(largestPiece <= (std::size_t{1} << 20) + 64);
        client.execute("DROP TABLE pages");
    }

    // Two servers as the two shards of one cluster, rows spread by a Distributed table.
    void cluster()
    {
        QString error;
        const auto shards = ClickHouseServer::StartCluster(2, error);
        QVERIFY2(shards.size() == 2, qPrintable(error));
        for (const auto &shard : shards)
            ClickHouseClient(shard->endpoint())
                .execute("CREATE TABLE hits_local (n UInt64) ENGINE = MergeTree ORDER BY n");
        ClickHouseClient first(shards[0]->endpoint());
        first.execute(std::string("CREATE TABLE hits AS hits_local ENGINE = Distributed(") +
                      ClickHouseServer::kCluster + ", default, hits_local, n)");
        first.setSetting("insert_distributed_sync", "1");
        first.execute("INSERT INTO hits SELECT number FROM system.numbers LIMIT 1000");
        QCOMPARE(first.query("SELECT count(), sum(n) FROM hits"), std::string("1000\t499500\n"));
        // Each shard holds its share, chosen by the key: n modulo 2.
        for (const auto &shard : shards)
            QCOMPARE(ClickHouseClient(shard->endpoint()).query("SELECT count() FROM hits_local"), std::string("500\n"));
    }
};

QTEST_GUILESS_MAIN(ClickHouseClientTest)
#include "ClickHouseClientTest.moc"
