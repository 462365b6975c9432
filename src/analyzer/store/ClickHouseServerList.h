#pragma once
// A list window's view of a ClickHouse server's table WWW: the counts through
// the server's store, the rows by keys (ClickHouseListRows).
#include "analyzer/browse/ServerList.h"
#include "analyzer/store/ClickHouseClient.h"
#include <memory>

namespace quilvo {

// Connects to endpoint and checks its table WWW. Throws StepError.
std::unique_ptr<ServerList> OpenServerList(const ClickHouseEndpoint &endpoint);

} // namespace quilvo
