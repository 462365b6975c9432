#pragma once
// The server the main window is connected to: its connection, the list the
// list windows page through, and stores of their own for the work that runs
// off the window's thread (a store answers one thread at a time, and one
// whose call was cancelled answers no more).
#include "analyzer/connect/ServerConnection.h"
#include "analyzer/tally/StoreTallies.h"
#include <memory>

namespace quilvo {

class ServerList;

class ServerSession {
public:
    // list: what the list windows read of the server.
    ServerSession(ServerConnection connection, std::unique_ptr<ServerList> list);
    ~ServerSession();

    // "clickhouse://user@host:port/database", never the password.
    const QString &location() const { return m_connection.location; }
    ServerList *list() const { return m_list.get(); }
    // A store of its own, opened when called (on any thread) with a read
    // timeout of timeoutSeconds and the cancel check given. The returned
    // function holds a copy of the endpoint and outlives this session safely.
    // Throws StepError.
    // The server's endpoint with a read timeout of timeoutSeconds (and a
    // connect timeout no longer), password included: in memory only.
    ClickHouseEndpoint endpoint(int timeoutSeconds) const;
    using StoreOpener = std::function<std::unique_ptr<LogStore>(const CancelCheck &check)>;
    StoreOpener storeOpener(int timeoutSeconds) const;
    // The same for the tally windows.
    StoreTalliesOpener talliesOpener(int timeoutSeconds) const;

private:
    ServerConnection m_connection; // its store stays open while connected, checked once

    std::unique_ptr<ServerList> m_list;
};

} // namespace quilvo
