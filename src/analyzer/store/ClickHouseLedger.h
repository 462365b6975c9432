#pragma once
// The ledger of a server database (the table QuilvoImports beside WWW), read.
#include "analyzer/logdb/LedgerEntry.h"
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/ClickHouseTable.h"

namespace quilvo {

// The ledger's columns, in LedgerEntry's order.
inline constexpr const char *kClickHouseLedgerColumns =
    "id, log, size, head_bytes, head_hash, bytes_taken, lines_taken, last_line_start, last_line_hash, taken_at";

// The newest entry of every id (each append adds the entries it changed); empty where the database has no
// ledger. Throws StepError.
Ledger ReadClickHouseLedger(ClickHouseClient &client, const ClickHouseTable &table);

} // namespace quilvo
