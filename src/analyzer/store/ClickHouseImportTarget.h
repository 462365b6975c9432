#pragma once
// An import into a server's table WWW that keeps every row or none: the
// rows go to a stage table of their own (made like WWW), in one streamed
// RowBinary INSERT; finish() moves the stage's partitions into WWW
// (ATTACH PARTITION ... FROM, which copies no row) and drops the stage;
// abandon() drops the stage, leaving WWW as it was. On a cluster the stage
// lies on the connected server and finish() sends its rows to their shards
// through WWW: a shard that fails then can leave the others holding theirs.
#include "analyzer/logdb/ImportTarget.h"
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/ClickHouseTable.h"
#include <functional>
#include <memory>

namespace quilvo {

class ClickHouseInsertStream;

class ClickHouseImportTarget final : public ImportTarget {
public:
    // cancelCheck (empty: none) ends its requests, the INSERT's sender's
    // too, from which thread it is asked (ClickHouseClient::setCancelCheck).
    explicit ClickHouseImportTarget(const ClickHouseEndpoint &endpoint, std::function<bool()> cancelCheck = {});
    // How finish() brings the staged rows in: by default ClickHouseTable::moveRowsOf.
    using MoveIn = std::function<void(ClickHouseClient &client, const QString &stage)>;
    ClickHouseImportTarget(const ClickHouseEndpoint &endpoint, std::function<bool()> cancelCheck, MoveIn moveIn);
    ~ClickHouseImportTarget() override;

    QString location() const override { return m_client.location(); }
    // Makes WWW where it is missing (checks it where it is) and the stage.
    void create() override;
    std::unique_ptr<RowSink> open() override;
    std::optional<LogPeriod> finish() override;
    void abandon() noexcept override;

private:
    ClickHouseEndpoint m_endpoint;
    std::function<bool()> m_cancelCheck;
    ClickHouseClient m_client;
    ClickHouseTable m_table;
    MoveIn m_moveIn;
    QString m_stage; // empty until create()
    std::unique_ptr<ClickHouseInsertStream> m_stream;
};

// The first and last 接続日時 of the rows sql selects ("SELECT min(..), max(..), count() ..."),
// nullopt for no row. Throws StepError.
std::optional<LogPeriod> ReadClickHousePeriod(ClickHouseClient &client, const std::string &sql);

} // namespace quilvo
