#pragma once
// A connection to a ClickHouse server as the analyzer holds it once the user
// connected: where, how (the password in memory only) and its store.
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/LogStore.h"
#include <QString>
#include <memory>

namespace quilvo {

struct ServerConnection {
    ClickHouseEndpoint endpoint;     // with the password: never written anywhere
    QString location;                // "clickhouse://user@host:port/database", never the password
    std::unique_ptr<LogStore> store; // opened, its table WWW checked
};

} // namespace quilvo
