#include "analyzer/store/ClickHouseTable.h"
#include "analyzer/logdb/LedgerEntry.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/store/ClickHouseSql.h"
#include "analyzer/store/ClickHouseRows.h"
#include "common/ErrorReport.h"
#include <map>
#include <vector>

namespace quilvo {

namespace {

// Gives "(`name` Type, ...)". The list starts as "(", so a size above 1 means a column is already
// there and a comma is due.
std::string ColumnDefinitions()
{
    std::string out = "(";
    for (const QString &name : LogColumnNames()) {
        ClickHouseColumnKind kind;
        ClickHouseColumnKindOf(name, kind);
        out += (out.size() > 1 ? ", " : "") + ClickHouseIdentifier(name) + " " + ClickHouseColumnType(kind);
    }
    return out + ")";
}

} // namespace

// Both parts are quoted separately, so a dot inside the database's name stays part of that name.
std::string ClickHouseTable::qualified(const QString &name) const
{
    return ClickHouseIdentifier(m_endpoint.database) + "." + ClickHouseIdentifier(name);
}

QString ClickHouseTable::storageName() const
{
    return m_endpoint.cluster.isEmpty() ? QStringLiteral("WWW") : QStringLiteral("WWW_local");
}

std::string ClickHouseTable::ColumnList()
{
    std::string out;
    for (const QString &name : LogColumnNames())
        out += (out.empty() ? "" : ", ") + ClickHouseIdentifier(name);
    return out;
}

// Begins with a space so that it can follow a table name directly; without a cluster it is empty
// and changes nothing.
std::string ClickHouseTable::onCluster() const
{
    return m_endpoint.cluster.isEmpty() ? std::string() : " ON CLUSTER " + ClickHouseIdentifier(m_endpoint.cluster);
}

// One request tells three cases apart: counts 0 and 0 throw for the missing database, 1 and 0 give
// false, 1 and 1 give true. On a cluster, too, it is WWW that is looked for, not WWW_local.
bool ClickHouseTable::exists(ClickHouseClient &client) const
{
    const std::string database = ClickHouseString(m_endpoint.database);
    const auto rows = ClickHouseRows(client, "SELECT (SELECT count() FROM system.databases WHERE name = " + database +
                                       "), (SELECT count() FROM system.tables WHERE database = " + database +
                                       " AND name = 'WWW')");
    if (rows.size() != 1 || rows[0].size() != 2)
        throw StepError(QStringLiteral("unexpected answer of the ClickHouse server to a question about its tables"));
    if (rows[0][0] == "0")
        throw StepError(QStringLiteral("the ClickHouse server has no database %1").arg(m_endpoint.database));
    return rows[0][1] != "0";
}

// Comparing whole maps refuses a missing, an additional or a differently typed column, but accepts
// the columns in any order. Types are compared as text, so a DateTime without 'UTC' is refused. A
// missing table yields no columns and is refused as well.
void ClickHouseTable::check(ClickHouseClient &client) const
{
    std::map<std::string, std::string> wanted;
    for (const QString &name : LogColumnNames()) {
        ClickHouseColumnKind kind;
        ClickHouseColumnKindOf(name, kind);
        wanted[name.toStdString()] = ClickHouseColumnType(kind);
    }
    std::map<std::string, std::string> found;
    for (const auto &row : ClickHouseRows(client, "SELECT name, type FROM system.columns WHERE database = " +
                                            ClickHouseString(m_endpoint.database) + " AND table = 'WWW'")) {
        if (row.size() == 2)
            found[row[0]] = row[1];
    }
    if (found != wanted)
        throw StepError(QStringLiteral("the table WWW of %1 does not have the columns of a log table")
                            .arg(client.location()));
}

// An existing WWW is left as it is and only checked, so calling this again does no harm to its
// rows.
void ClickHouseTable::create(ClickHouseClient &client) const
{
    if (!exists(client))
        createTables(client, onCluster());
    check(client);
}

// Only the ON CLUSTER clause is left out: the endpoint still names its cluster, so createTables
// makes both WWW_local and WWW here.
void ClickHouseTable::createOnThisServer(ClickHouseClient &client) const
{
    createTables(client, {});
    check(client);
}

void ClickHouseTable::createTables(ClickHouseClient &client, const std::string &onCluster) const
{
    // The storage table comes first because the Distributed table below copies its columns. A
    // record of 2024-05-17 falls into partition 202405; attachPartitions relies on these names
    // being plain numbers.
    client.execute("CREATE TABLE IF NOT EXISTS " + qualified(storageName()) + onCluster + " " + ColumnDefinitions() +
                   " ENGINE = MergeTree PARTITION BY toYYYYMM(`接続日時`) ORDER BY `接続日時`");
    if (m_endpoint.cluster.isEmpty())
        return;
    // The last argument is the sharding key; lower() sends addresses that differ only in ASCII
    // case to the same shard.
    client.execute("CREATE TABLE IF NOT EXISTS " + readName() + onCluster + " AS " + qualified(storageName()) +
                   " ENGINE = Distributed(" + ClickHouseIdentifier(m_endpoint.cluster) + ", " +
                   ClickHouseIdentifier(m_endpoint.database) + ", " + ClickHouseIdentifier(storageName()) +
                   ", cityHash64(lower(`ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ`)))");
}

// AS without an ENGINE takes over engine, partitioning and order too, which attaching partitions
// later requires. IF NOT EXISTS is left out so that a name already in use fails instead of mixing
// two imports' rows.
void ClickHouseTable::createLike(ClickHouseClient &client, const QString &name) const
{
    client.execute("CREATE TABLE " + qualified(name) + " AS " + qualified(storageName()));
}

void ClickHouseTable::drop(ClickHouseClient &client, const QString &name) const
{
    client.execute("DROP TABLE IF EXISTS " + qualified(name));
}

// With olderThan at 3600 seconds, a stage made two hours ago is dropped if its newest part is 90
// minutes old, but kept if a part was written ten minutes ago. startsWith is used because _ would
// be a wildcard in LIKE.
void ClickHouseTable::dropAbandonedStages(ClickHouseClient &client, std::chrono::seconds olderThan) const
{
    const std::string database = ClickHouseString(m_endpoint.database);
    // Reckoned from the server's now(), the clock that also stamps tables and parts.
    const std::string before = "now() - " + std::to_string(olderThan.count());
    // 18.16 lists no HTTP insert among its running queries: a stage whose import runs is told by its newest part.
    const auto stages = ClickHouseRows(
        client, "SELECT name FROM system.tables WHERE database = " + database + " AND (startsWith(name, " +
                    ClickHouseString(std::string(kStagePrefix)) + ") OR startsWith(name, " +
                    ClickHouseString(std::string(kLedgerTable) + "_stage_") + ")) AND metadata_modification_time < " +
                    before +
                    " AND name NOT IN (SELECT table FROM system.parts WHERE database = " + database +
                    " AND modification_time >= " + before + ")");
    for (const auto &stage : stages) {
        if (stage.size() == 1)
            drop(client, QString::fromStdString(stage[0]));
    }
}

// Either way the stage keeps its rows: dropping it is left to the caller, and a second call would
// add them to WWW again.
void ClickHouseTable::moveRowsOf(ClickHouseClient &client, const QString &stage) const
{
    if (!m_endpoint.cluster.isEmpty()) {
        // Only as a request's setting does 18.16 wait until every shard holds its rows; a SETTINGS clause of
        // INSERT ... SELECT leaves the insert queued, and the import's count would miss the rows still on the way.
        client.setSetting("insert_distributed_sync", "1");
        // The columns are named on both sides because INSERT ... SELECT pairs them by position,
        // and check() accepts a WWW with another column order.
        client.execute("INSERT INTO " + readName() + " (" + ColumnList() + ") SELECT " + ColumnList() + " FROM " +
                       qualified(stage));
        return;
    }
    attachPartitions(client, stage, storageName());
}

void ClickHouseTable::attachPartitions(ClickHouseClient &client, const QString &from, const QString &into) const
{
    // system.parts has a row for each part, and a month may have several: without DISTINCT it
    // would be attached more than once and its records doubled. Parts already replaced by a merge
    // are not active and stay out.
    const auto partitions =
        ClickHouseRows(client, "SELECT DISTINCT partition FROM system.parts WHERE active AND database = " +
                                   ClickHouseString(m_endpoint.database) + " AND table = " + ClickHouseString(from));
    // Every month in one statement: the server runs it to its end even when the importing process dies
    // during it, so no kill leaves some months of an import in WWW and the others out.
    std::string attach;
    for (const auto &row : partitions) {
        // toYYYYMM gives a number: the partition's text is its value.
        if (row.size() != 1 || row[0].empty() || row[0].find_first_not_of("0123456789") != std::string::npos)
            throw StepError(QStringLiteral("unexpected partition of the table %1").arg(from));
        // Months 202404 and 202405 give " ATTACH PARTITION 202404 FROM x, ATTACH PARTITION 202405
        // FROM x". The number goes in unquoted, hence the test for digits above.
        attach += (attach.empty() ? " ATTACH PARTITION " : ", ATTACH PARTITION ") + row[0] + " FROM " +
                  qualified(from);
    }
    // An empty source has no partitions, and ALTER TABLE without a command would be a syntax
    // error.
    if (!attach.empty())
        client.execute("ALTER TABLE " + qualified(into) + attach);
}

} // namespace quilvo
