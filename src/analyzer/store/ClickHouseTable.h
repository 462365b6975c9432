#pragma once
// The table WWW in a server's database: the eight columns named as in the
// file (String texts, 接続日時 DateTime('UTC') holding the file's local time
// text unshifted, 送信ﾊﾞｲﾄ Int64), MergeTree by month, ordered by time.
// With a cluster named, WWW is a Distributed table over a local table
// WWW_local on every shard, spreading rows by a hash of the folded client
// address, so all of one client's records lie on one shard.
#include "analyzer/store/ClickHouseClient.h"
#include <QString>
#include <chrono>
#include <string>

namespace quilvo {

class ClickHouseTable {
public:
    // The name of every import's stage begins so.
    static constexpr char kStagePrefix[] = "WWW_stage_";

    explicit ClickHouseTable(ClickHouseEndpoint endpoint) : m_endpoint(std::move(endpoint)) {}

    // `database`.`name`
    std::string qualified(const QString &name) const;
    // The table the rows are read from: `database`.`WWW`.
    std::string readName() const { return qualified(QStringLiteral("WWW")); }
    // The MergeTree table the rows lie in: WWW, or WWW_local on each shard.
    QString storageName() const;
    // "`ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ`, ..." in the order of LogColumnNames().
    static std::string ColumnList();

    // Whether the database holds a table WWW. Throws StepError (also for a
    // database that does not exist).
    bool exists(ClickHouseClient &client) const;
    // Refuses (StepError) a WWW that has not exactly the eight columns of their types.
    void check(ClickHouseClient &client) const;
    // Makes WWW where it is missing (on a cluster: ON CLUSTER, which needs
    // the servers' distributed DDL), then checks it. Throws StepError.
    void create(ClickHouseClient &client) const;
    // On a cluster whose servers run no distributed DDL: makes WWW_local and
    // WWW on the connected server only; run it on every shard. Throws StepError.
    void createOnThisServer(ClickHouseClient &client) const;

    // A MergeTree table like WWW's storage named name, on the connected server. Throws StepError.
    void createLike(ClickHouseClient &client, const QString &name) const;
    void drop(ClickHouseClient &client, const QString &name) const;
    // Drops the stages (kStagePrefix, and an append's ledger stages) that imports killed before their end
    // left behind: made longer than olderThan ago, and no rows written into
    // them since (a running import's insert writes a part of its stage at
    // least every million rows). Throws StepError.
    void dropAbandonedStages(ClickHouseClient &client, std::chrono::seconds olderThan) const;
    // Moves the rows of stage (made by createLike) into WWW. On one server
    // its parts are attached by partition, which copies no row; on a cluster
    // the rows are sent to their shards through WWW, waiting until each
    // shard holds them. Throws StepError.
    void moveRowsOf(ClickHouseClient &client, const QString &stage) const;
    // Attaches every partition of the MergeTree table from into into (one
    // server; the same structure), in one statement: the parts are shared, no
    // row is copied. Throws StepError.
    void attachPartitions(ClickHouseClient &client, const QString &from, const QString &into) const;

private:
    void createTables(ClickHouseClient &client, const std::string &onCluster) const;
    std::string onCluster() const;

    ClickHouseEndpoint m_endpoint;
};

} // namespace quilvo
