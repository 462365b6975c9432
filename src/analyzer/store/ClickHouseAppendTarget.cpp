/*
 * Adds rows and ledger entries to a ClickHouse database in one commit. Rows go through m_rows,
 * while entries given to record() wait in memory until m_rows calls back swapIn with the name of
 * its stage, so they have to be recorded before that call. m_ledgerStage is set while a ledger
 * stage may exist on the server, and tells abandon() and the destructor whether there is one to
 * drop.
 */
#include "analyzer/store/ClickHouseAppendTarget.h"
#include "analyzer/store/ClickHouseLedger.h"
#include "analyzer/store/ClickHouseRows.h"
#include "analyzer/store/ClickHouseSql.h"
#include "common/ErrorReport.h"
#include <QUuid>

namespace quilvo {

namespace {

// swapIn builds names with it and dropRetired finds them by it.
const char *const kRetiredPrefix = "_retired_";

// The values follow the column order of the CREATE TABLE in create(), as does the select list in
// swapIn; both inserts name the same column list.
std::string LedgerValues(const LedgerEntry &e)
{
    const auto number = [](qint64 value) { return std::to_string(value); };
    return "(" + ClickHouseString(e.id) + ", " + ClickHouseString(e.log) + ", " + number(e.size) + ", " +
           number(e.headBytes) + ", " + ClickHouseString(e.headHash) + ", " + number(e.bytesTaken) + ", " +
           number(e.linesTaken) + ", " + number(e.lastLineStart) + ", " + ClickHouseString(e.lastLineHash) + ", " +
           ClickHouseString(e.takenAt) + ")";
}

} // namespace

// The callback captures this, so the object must stay where it was built. Only m_rows gets
// cancelCheck: a cancelled client throws before it sends, and m_client must still drop the ledger
// stage after a cancel.
ClickHouseAppendTarget::ClickHouseAppendTarget(const ClickHouseEndpoint &endpoint, std::function<bool()> cancelCheck)
    : m_endpoint(endpoint), m_client(endpoint), m_table(endpoint),
      m_rows(endpoint, std::move(cancelCheck),
             [this](ClickHouseClient &client, const QString &stage) { swapIn(client, stage); })
{
}

ClickHouseAppendTarget::~ClickHouseAppendTarget()
{
    if (!m_ledgerStage.isEmpty())
        abandon();
}

void ClickHouseAppendTarget::create()
{
    if (!m_endpoint.cluster.isEmpty())
        throw StepError(QStringLiteral("appending to the cluster %1 is not supported: its table WWW is distributed, "
                                       "and no one statement brings the rows and the ledger in on every shard")
                            .arg(m_endpoint.cluster));
    m_rows.create();
    // An existing ledger keeps its rows. The table has to exist before swapIn, which copies its
    // structure and renames it.
    m_client.execute("CREATE TABLE IF NOT EXISTS " + m_table.qualified(QString::fromLatin1(kLedgerTable)) +
                     " (id String, log String, size Int64, head_bytes Int64, head_hash String, bytes_taken Int64, "
                     "lines_taken Int64, last_line_start Int64, last_line_hash String, taken_at String) "
                     "ENGINE = MergeTree PARTITION BY tuple() ORDER BY id");
    // Clears what a run that ended between its RENAME and its own dropRetired left.
    dropRetired(m_client);
}

Ledger ClickHouseAppendTarget::ledger()
{
    return ReadClickHouseLedger(m_client, m_table);
}

void ClickHouseAppendTarget::record(const LedgerEntry &entry)
{
    // One entry per id: a later one replaces the earlier, so the insert in swapIn adds a single
    // row for it.
    for (LedgerEntry &kept : m_recorded) {
        if (kept.id == entry.id) {
            kept = entry;
            return;
        }
    }
    m_recorded.push_back(entry);
}

void ClickHouseAppendTarget::swapIn(ClickHouseClient &client, const QString &stage)
{
    // No log gave a line: no row is staged, and WWW stays as it is.
    if (m_recorded.empty())
        return;
    const QString ledger = QString::fromLatin1(kLedgerTable);
    // A stage ending in "_ab12" gives the id ab12, and with it the names kLedgerTable +
    // "_stage_ab12" and "WWW_retired_ab12".
    const QString id = stage.mid(stage.lastIndexOf(QLatin1Char('_')) + 1);
    // Set before the CREATE, so a failure in any later step still leaves abandon() the name to
    // drop.
    m_ledgerStage = ledger + QStringLiteral("_stage_") + id;
    client.execute("CREATE TABLE " + m_table.qualified(m_ledgerStage) + " AS " + m_table.qualified(ledger));
    // Only the newest entry of each content the run leaves as it was is carried over: the ledger keeps a row
    // a content, as small as the logs it knows.
    std::string newest = "id";
    // argMax takes the value from the row with the greatest taken_at: of bytes_taken 100 and then
    // 250 for one id, 250 stays. taken_at is a String, so its texts must sort in time order.
    for (const char *column : {"log", "size", "head_bytes", "head_hash", "bytes_taken", "lines_taken",
                               "last_line_start", "last_line_hash", "taken_at"})
        newest += std::string(", argMax(") + column + ", taken_at)";
    // Recorded ids are left out of the copy because their new rows follow below. The early return
    // ensures that the IN list is not empty.
    std::string recordedIds;
    for (const LedgerEntry &entry : m_recorded)
        recordedIds += (recordedIds.empty() ? "" : ", ") + ClickHouseString(entry.id);
    client.execute("INSERT INTO " + m_table.qualified(m_ledgerStage) + " (" + kClickHouseLedgerColumns + ") SELECT " +
                   newest + " FROM " + m_table.qualified(ledger) + " WHERE id NOT IN (" + recordedIds +
                   ") GROUP BY id");
    std::string values;
    for (const LedgerEntry &entry : m_recorded)
        values += (values.empty() ? "" : ", ") + LedgerValues(entry);
    if (!values.empty())
        client.execute("INSERT INTO " + m_table.qualified(m_ledgerStage) + " (" + kClickHouseLedgerColumns +
                       ") VALUES " + values);
    // Comes after the ledger work to keep the time between this copy of WWW and the RENAME short.
    m_table.attachPartitions(client, QStringLiteral("WWW"), stage);
    const QString www = QStringLiteral("WWW");
    const QString retired = QString::fromLatin1(kRetiredPrefix) + id;
    // The pairs take effect from left to right: each live table must give up its name before its
    // stage can take it.
    client.execute("RENAME TABLE " + m_table.qualified(www) + " TO " + m_table.qualified(www + retired) + ", " +
                   m_table.qualified(stage) + " TO " + m_table.qualified(www) + ", " + m_table.qualified(ledger) +
                   " TO " + m_table.qualified(ledger + retired) + ", " + m_table.qualified(m_ledgerStage) + " TO " +
                   m_table.qualified(ledger));
    // The stage is now the live ledger under another name, so nothing remains for abandon() to
    // undo.
    m_ledgerStage.clear();
    m_recorded.clear();
    dropRetired(client);
}

// The tables a RENAME replaced: nothing reads them, whichever run left them.
void ClickHouseAppendTarget::dropRetired(ClickHouseClient &client) const
{
    // startsWith takes the underscores literally, where LIKE would match any character. Tables
    // named as stages don't match, so another run's stage is left alone.
    for (const auto &row : ClickHouseRows(
             client, "SELECT name FROM system.tables WHERE database = " + ClickHouseString(m_endpoint.database) +
                         " AND (startsWith(name, 'WWW" + kRetiredPrefix + "') OR startsWith(name, '" + kLedgerTable +
                         kRetiredPrefix + "'))")) {
        if (row.size() == 1)
            m_table.drop(client, QString::fromStdString(row[0]));
    }
}

void ClickHouseAppendTarget::abandon() noexcept
{
    m_rows.abandon();
    if (m_ledgerStage.isEmpty())
        return;
    try {
        m_table.drop(m_client, m_ledgerStage);
    } catch (const StepError &) {
        // The server is gone: the ledger stage stays behind, named as a stage.
    }
    // Cleared even when the drop failed, so the destructor does not try again.
    m_ledgerStage.clear();
}

} // namespace quilvo
