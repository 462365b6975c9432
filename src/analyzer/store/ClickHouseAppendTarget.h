#pragma once
// An import that adds to a server's table WWW and keeps the ledger beside it
// (QuilvoImports), both or neither. 18.16 has no transaction and no statement
// that changes two tables' rows, so the commit is one RENAME of four tables,
// which the server finishes even when the importing
// process dies during it: the rows are staged as a plain import stages them;
// then the stage is given every partition of WWW (ATTACH PARTITION ... FROM,
// which shares the parts and copies no row) and a ledger stage the old ledger
// and the new entries; RENAME puts both stages in the places of WWW and
// QuilvoImports, and the tables they replace are dropped. A run killed before
// the RENAME leaves WWW and the ledger as they were (only its stages behind,
// named as stages), one killed after it both complete.
// An import into WWW by another program between the copy of WWW's partitions
// and the RENAME (a fraction of a second) would be lost with the replaced
// table: appends to one server database are meant to run one at a time
// (cron: flock). A cluster's Distributed WWW has no partitions to attach:
// appending to a cluster is refused.
#include "analyzer/logdb/AppendTarget.h"
#include "analyzer/logdb/RowSink.h"
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/ClickHouseImportTarget.h"
#include "analyzer/store/ClickHouseTable.h"

namespace quilvo {

class ClickHouseAppendTarget final : public AppendTarget {
public:
    ClickHouseAppendTarget(const ClickHouseEndpoint &endpoint, std::function<bool()> cancelCheck);
    ~ClickHouseAppendTarget() override;

    QString location() const override { return m_client.location(); }
    void create() override;
    std::unique_ptr<RowSink> open() override { return m_rows.open(); }
    std::optional<LogPeriod> finish() override { return m_rows.finish(); }
    void abandon() noexcept override;
    Ledger ledger() override;
    void record(const LedgerEntry &entry) override;

private:
    // The commit: the staged rows and the ledger in, by one RENAME.
    void swapIn(ClickHouseClient &client, const QString &stage);
    void dropRetired(ClickHouseClient &client) const;

    ClickHouseEndpoint m_endpoint;
    ClickHouseClient m_client;
    ClickHouseTable m_table;
    ClickHouseImportTarget m_rows;
    Ledger m_recorded;
    QString m_ledgerStage;
};

} // namespace quilvo
