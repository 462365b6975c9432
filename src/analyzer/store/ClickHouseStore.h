#pragma once
// The log store of a ClickHouse server.
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/LogStore.h"
#include <memory>

namespace quilvo {

// Connects to endpoint and checks its table WWW, check (setCancelCheck) asked
// from the first request on. Throws StepError.
std::unique_ptr<LogStore> OpenClickHouseStore(const ClickHouseEndpoint &endpoint, CancelCheck check = {});

} // namespace quilvo
