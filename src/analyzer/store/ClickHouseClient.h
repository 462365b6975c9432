#pragma once
// A ClickHouse server's HTTP interface (port 8123), through libcurl: one
// request at a time, each with a connect and a read timeout, each cancellable
// from another thread (the query is then killed on the server too).
// The password travels only in the request's authentication, never in a URL,
// a message or an exception text.
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quilvo {

struct ClickHouseEndpoint {
    QString host = QStringLiteral("127.0.0.1");
    int port = 8123;
    QString user = QStringLiteral("default");
    QString password;               // never shown
    QString database = QStringLiteral("default");
    QString cluster;                // empty: one server
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds readTimeout{30'000}; // no byte from the server for this long fails the request
};

class ClickHouseClient {
public:
    explicit ClickHouseClient(ClickHouseEndpoint endpoint);
    ~ClickHouseClient();
    ClickHouseClient(const ClickHouseClient &) = delete;
    ClickHouseClient &operator=(const ClickHouseClient &) = delete;

    const ClickHouseEndpoint &endpoint() const { return m_endpoint; }
    // "clickhouse://user@host:port/database" (with "?cluster=NAME" when one is named).
    QString location() const;

    // Runs a statement that returns no rows (CREATE, ALTER, DROP, INSERT ... SELECT).
    // Throws StepError with the server's message.
    void execute(const std::string &sql);
    // Runs a query and returns its whole response body (small results: counts, lists).
    std::string query(const std::string &sql);
    // Runs a query and hands the response body over in pieces as it arrives
    // (large results, e.g. FORMAT TabSeparated rows); onData returning false stops it.
    void queryStreamed(const std::string &sql, const std::function<bool(std::string_view piece)> &onData);
    // Runs "INSERT INTO ... FORMAT fmt" with a body streamed from produce, which
    // appends the next bytes to its argument and returns false at the end.
    // Memory stays at one piece.
    void insertStreamed(const std::string &insertSql, const std::function<bool(std::string &piece)> &produce);

    // From any thread: ends the running request (and kills its query on the
    // server); the call running it throws StepError ("cancelled").
    void cancel();

private:
    struct Request;
    ClickHouseEndpoint m_endpoint;
    std::atomic<bool> m_cancelled{false};
    std::string m_queryId; // of the running request, for KILL QUERY
};

} // namespace quilvo
