#pragma once
// A ClickHouse server the connection check accepted: what the main window
// keeps while it works on the server.
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/LogStore.h"
#include <QString>
#include <memory>

namespace quilvo {

struct ServerConnection {
    ClickHouseEndpoint endpoint;     // with the password: kept in memory only
    QString location;                // clickhouse://user@host:port/database, never the password
    std::shared_ptr<LogStore> store; // its table WWW checked
};

} // namespace quilvo
