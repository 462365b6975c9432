/*
 * Reads a database's ledger table and reduces it to one entry per id. Rows are added rather than
 * replaced, so an id may occur several times, and a map keeps the one with the latest takenAt.
 */
#include "analyzer/store/ClickHouseLedger.h"
#include "analyzer/store/ClickHouseRows.h"
#include "analyzer/store/ClickHouseSql.h"
#include "common/ErrorReport.h"
#include <map>

namespace quilvo {

namespace {

QString Text(const std::string &field)
{
    return QString::fromStdString(field);
}

} // namespace

Ledger ReadClickHouseLedger(ClickHouseClient &client, const ClickHouseTable &table)
{
    const std::string database = ClickHouseString(client.endpoint().database);
    // Asked first because selecting from a table that does not exist would be an error, while a
    // database without a ledger is an ordinary case.
    if (ClickHouseScalar(client, "SELECT count() FROM system.tables WHERE database = " + database +
                                     " AND name = " + ClickHouseString(std::string(kLedgerTable))) == 0)
        return {};
    std::map<QString, LedgerEntry> newest;
    for (const auto &row : ClickHouseRows(client, std::string("SELECT ") + kClickHouseLedgerColumns + " FROM " +
                                                      table.qualified(QString::fromLatin1(kLedgerTable)))) {
        // Ten is the number of names in kClickHouseLedgerColumns; both and the initializer below
        // must change together, as fields are matched by position.
        if (row.size() != 10)
            throw StepError(QStringLiteral("unexpected answer of the ClickHouse server to the ledger query"));
        LedgerEntry entry{Text(row[0]),
                          Text(row[1]),
                          ClickHouseNumber(row[2]),
                          ClickHouseNumber(row[3]),
                          Text(row[4]),
                          ClickHouseNumber(row[5]),
                          ClickHouseNumber(row[6]),
                          ClickHouseNumber(row[7]),
                          Text(row[8]),
                          Text(row[9])};
        auto found = newest.find(entry.id);
        // The comparison is strict, so of two entries with the same takenAt the one read first
        // stays.
        if (found == newest.end() || found->second.takenAt < entry.takenAt)
            newest[entry.id] = std::move(entry);
    }
    Ledger ledger;
    // The map hands out the entries in ascending order of id, whatever order the server answered
    // in.
    for (auto &[id, entry] : newest)
        ledger.push_back(std::move(entry));
    return ledger;
}

} // namespace quilvo
