#pragma once
// What the connection tests share: a server of their own, ports where nothing
// or a silent listener waits, fresh databases, and the settings file's bytes.
#include "analyzer/connect/ServerConnection.h"
#include "analyzer/store/ClickHouseClient.h"
#include "support/ClickHouseServer.h"
#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <memory>
#include <optional>

namespace quilvo::test {

// A server of the test's own, and a listener on another port that takes
// connections and never answers.
struct ConnectServers {
    std::unique_ptr<ClickHouseServer> server;
    QTcpServer silent;

    // Empty, or why they did not start.
    QString start();
    // ClickHouseServer::kPasswordUser with its password, on database.
    ClickHouseEndpoint keeper(const QString &database) const;
};

// The dialog's steps on the calling thread, its question through the prompt:
// the connection, or nullopt when the user declines to make a missing table.
// Throws StepError as the steps do.
std::optional<ServerConnection> ConnectServer(const ClickHouseEndpoint &endpoint);

// A port on 127.0.0.1 that nobody listens on.
int FreePort();

// The settings file of the analyzer as it lies on the disk.
QByteArray AnalyzerSettingsBytes();

// database made anew, empty.
void FreshDatabase(ClickHouseClient &client, const QString &database);
// A table WWW in database whose columns are not those of a log table.
void CreateOtherTableWww(ClickHouseClient &client, const QString &database);
// Whether database holds a table WWW.
bool HasTableWww(ClickHouseClient &client, const QString &database);

} // namespace quilvo::test
