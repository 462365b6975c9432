#pragma once
// Ledgers put together, as a merge of stores puts their rows together: of two
// entries of one log content (one id) the newer stays.
#include "analyzer/logdb/LedgerEntry.h"

namespace quilvo {

// Adds entry to ledger, replacing an older entry of its id; an entry of its id
// taken as late or later stays instead.
void KeepNewer(Ledger &ledger, const LedgerEntry &entry);

// The entries of incoming that known lacks or has only older.
Ledger NewerThan(const Ledger &known, const Ledger &incoming);

} // namespace quilvo
