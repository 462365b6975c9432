// Stands in for the ClickHouse store until it is built beside this branch.
#include "analyzer/store/ClickHouseStore.h"
#include "common/ErrorReport.h"

namespace quilvo {

std::unique_ptr<LogStore> OpenClickHouseStore(const ClickHouseEndpoint &)
{
    throw StepError(QStringLiteral("this build has no ClickHouse store"));
}

} // namespace quilvo
