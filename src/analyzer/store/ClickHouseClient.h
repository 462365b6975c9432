#pragma once
// A ClickHouse server's HTTP interface (port 8123), through libcurl: one
// request at a time, each with a connect and a read timeout, each cancellable
// from another thread (the query is then killed on the server too).
// The password travels only in the request's authentication, never in a URL,
// a message or an exception text.
#include "analyzer/store/ClickHouseError.h"
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quilvo {

struct ClickHouseEndpoint {
    QString host = QStringLiteral("127.0.0.1");
    int port = 8123;
    QString user = QStringLiteral("default");
    QString password;               // never shown
    QString database = QStringLiteral("default");
    QString cluster;                // empty: one server
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds readTimeout{30'000}; // no byte either way for this long (to a second) fails
};

// "clickhouse://user@host:port/database" (with "?cluster=NAME" when one is named), never the password.
QString ClickHouseLocationText(const ClickHouseEndpoint &endpoint);

class ClickHouseClient {
public:
    explicit ClickHouseClient(ClickHouseEndpoint endpoint);
    ~ClickHouseClient();
    ClickHouseClient(const ClickHouseClient &) = delete;
    ClickHouseClient &operator=(const ClickHouseClient &) = delete;

    const ClickHouseEndpoint &endpoint() const { return m_endpoint; }
    // ClickHouseLocationText of the endpoint.
    QString location() const;

    // A server setting for every later request, sent as a URL parameter
    // (e.g. insert_distributed_sync = 1: an INSERT into a Distributed table
    // returns once every shard holds its rows). The same name again replaces it.
    void setSetting(const std::string &name, const std::string &value);

    // Every call below throws ClickHouseError (a StepError) with the server's message.

    // Runs a statement that returns no rows (CREATE, ALTER, DROP, INSERT ... SELECT).
    void execute(const std::string &sql);
    // Runs a query and returns its whole response body (small results: counts, lists).
    std::string query(const std::string &sql);
    // Runs a query and hands the response body over in pieces as it arrives
    // (large results, e.g. FORMAT TabSeparated rows); onData returning false stops it
    // (the call then returns normally). Pieces are about 1 MiB and end anywhere,
    // also inside a row. An error the server meets after it began to answer
    // (it then appends its message to the rows) throws, as the others do.
    void queryStreamed(const std::string &sql, const std::function<bool(std::string_view piece)> &onData);
    // Runs "INSERT INTO ... FORMAT fmt" with a body streamed from produce, which
    // appends the next bytes to its argument (about 1 MiB each time, to keep the
    // calls few) and returns false at the end; the bytes appended by that last
    // call are sent too. Memory stays at one piece. An exception from produce
    // ends the request and is rethrown as it is.
    void insertStreamed(const std::string &insertSql, const std::function<bool(std::string &piece)> &produce);

    // From any thread: ends the running request (and kills its query on the
    // server); the call running it throws ClickHouseError ("cancelled"), and so
    // does every later call until resetCancel().
    void cancel();
    // Asked before every request and about ten times a second while one runs
    // (also while the server says nothing), on the thread running it; true
    // does what cancel() does. Empty: none. Set it between requests.
    void setCancelCheck(std::function<bool()> check) { m_cancelCheck = std::move(check); }
    // Asks the cancel check as a running request does (on the same thread),
    // for waits on other work between requests; true once cancelled.
    bool checkCancel();
    // Lets requests run again after cancel(), e.g. to clean up after a cancelled import.
    void resetCancel();
    bool cancelled() const { return m_cancelled; }

private:
    struct Request;
    struct Handle;
    void perform(Request &request, const std::string &extraParameters);
    std::string urlFor(const std::string &queryId, const std::string &extra) const;
    void killQuery(const std::string &queryId) const;

    ClickHouseEndpoint m_endpoint;
    std::vector<std::pair<std::string, std::string>> m_settings;
    std::unique_ptr<Handle> m_handle; // kept between requests: its connection is reused
    std::atomic<bool> m_cancelled{false};
    std::function<bool()> m_cancelCheck;
    mutable std::mutex m_queryIdLock;
    std::string m_queryId; // of the running request, for KILL QUERY; empty between requests
};

} // namespace quilvo
