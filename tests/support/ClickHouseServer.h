#pragma once
// A ClickHouse server of the test's own (Debian's clickhouse-server) on
// 127.0.0.1 with free ports and a throw-away configuration and data folder
// under the build folder. It stops with this object, and is killed with the
// test process if that dies first.
//
//   if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
//       QSKIP(qPrintable(why));
//   QString error;
//   auto server = ClickHouseServer::Start(error);
//   QVERIFY2(server, qPrintable(error));
#include "analyzer/store/ClickHouseClient.h"
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

namespace quilvo::test {

class ClickHouseServer {
public:
    // The cluster every server started by StartCluster names in its configuration.
    static constexpr const char *kCluster = "quilvo_shards";
    // A second user, with a password, for the refusals a password brings.
    static constexpr const char *kPasswordUser = "keeper";
    static constexpr const char *kPassword = "s3cr&t:pa ss%word#1";

    // Why no server can be started here (not installed), empty when one can.
    static QString MissingReason();
    // One server, answering queries; null with the reason in error.
    static std::unique_ptr<ClickHouseServer> Start(QString &error);
    // shards servers, each one shard of kCluster (one replica each) in every
    // server's <remote_servers>; empty with the reason in error.
    static std::vector<std::unique_ptr<ClickHouseServer>> StartCluster(int shards, QString &error);

    ~ClickHouseServer();
    ClickHouseServer(const ClickHouseServer &) = delete;
    ClickHouseServer &operator=(const ClickHouseServer &) = delete;

    int httpPort() const { return m_httpPort; }
    int tcpPort() const { return m_tcpPort; }
    // User "default" (no password), database "default", short timeouts.
    ClickHouseEndpoint endpoint() const;
    // kPasswordUser with password.
    ClickHouseEndpoint endpointOf(const QString &user, const QString &password) const;
    // Where its configuration, data and logs are.
    QString folder() const { return m_folder.path(); }
    // From the start of the process until it answered SELECT 1.
    std::chrono::milliseconds startupTime() const { return m_startupTime; }
    // Stops the server now (SIGTERM, then SIGKILL): a server going away.
    void stop();
    // Kills the server at once (SIGKILL): a server that crashes, or a machine that goes down.
    void crash();
    // Stops the server's process without ending it (SIGSTOP): a server that
    // stops answering, its connections open; thaw() lets it go on (SIGCONT).
    void freeze();
    void thaw();

private:
    struct Ports {
        int http = 0;
        int tcp = 0;
        int interserver = 0;
    };
    ClickHouseServer();
    void writeConfiguration(const Ports &ports, const QString &clusterShards);
    bool launch(QString &error);
    bool waitUntilAnswering(std::chrono::steady_clock::time_point deadline, QString &error);
    QString logTail() const;

    QTemporaryDir m_folder;
    QProcess m_process;
    int m_httpPort = 0;
    int m_tcpPort = 0;
    std::chrono::steady_clock::time_point m_launched;
    std::chrono::milliseconds m_startupTime{0};
};

} // namespace quilvo::test
