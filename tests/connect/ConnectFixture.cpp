#include "ConnectFixture.h"
#include "analyzer/connect/ServerConnector.h"
#include "common/SettingsStore.h"
#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QTcpServer>

namespace quilvo::test {

QString ConnectServers::start()
{
    QString error;
    server = ClickHouseServer::Start(error);
    // The second listener is opened only when the server is running; port 0 lets the system choose
    // a free port.
    if (server && !silent.listen(QHostAddress::LocalHost, 0))
        error = QStringLiteral("cannot listen on 127.0.0.1: %1").arg(silent.errorString());
    return error;
}

ClickHouseEndpoint ConnectServers::keeper(const QString &database) const
{
    ClickHouseEndpoint endpoint = server->endpointOf(QString::fromLatin1(ClickHouseServer::kPasswordUser),
                                                     QString::fromLatin1(ClickHouseServer::kPassword));
    endpoint.database = database;
    return endpoint;
}

// Returns no connection when the table is missing and the user declines to create it. Otherwise
// the table is in place before open() is called.
std::optional<ServerConnection> ConnectServer(const ClickHouseEndpoint &endpoint)
{
    ServerConnector connector(endpoint);
    if (connector.inspect() == ServerConnector::Table::Missing) {
        if (!AskCreateTable(endpoint))
            return std::nullopt;
        connector.createTable();
    }
    return connector.open();
}

int FreePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    // The listener closes on return, which frees the port again.
    return server.serverPort();
}

QByteArray AnalyzerSettingsBytes()
{
    const QString path =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quilvo"), kAnalyzerApplication)
            .fileName();
    QFile file(path);
    // A missing file and an empty one both give empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void FreshDatabase(ClickHouseClient &client, const QString &database)
{
    // IF EXISTS lets the first run pass; the name goes in unquoted, so it must be a plain
    // identifier.
    client.execute("DROP DATABASE IF EXISTS " + database.toStdString());
    client.execute("CREATE DATABASE " + database.toStdString());
}

void CreateOtherTableWww(ClickHouseClient &client, const QString &database)
{
    client.execute("CREATE TABLE " + database.toStdString() + ".WWW (id UInt64, name String) ENGINE = Memory");
}

bool HasTableWww(ClickHouseClient &client, const QString &database)
{
    return client.query("SELECT count() FROM system.tables WHERE database = '" + database.toStdString() +
                        "' AND name = 'WWW'") == "1\n";
}

} // namespace quilvo::test
