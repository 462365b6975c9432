/*
 * Matches entries by id with linear searches and compares takenAt as text; NewerThan filters
 * incoming against known and passes what is left through KeepNewer, so an id repeated in incoming
 * comes out once.
 */
#include "analyzer/logdb/LedgerMerge.h"
#include <algorithm>

namespace quilvo {

namespace {

// The times are UTC texts of one format: ordered as texts.
const LedgerEntry *Find(const Ledger &ledger, const QString &id)
{
    const auto found = std::find_if(ledger.begin(), ledger.end(), [&id](const LedgerEntry &e) { return e.id == id; });
    return found == ledger.end() ? nullptr : &*found;
}

} // namespace

void KeepNewer(Ledger &ledger, const LedgerEntry &entry)
{
    for (LedgerEntry &kept : ledger) {
        if (kept.id == entry.id) {
            if (kept.takenAt < entry.takenAt)
                kept = entry;
            return;
        }
    }
    ledger.push_back(entry);
}

Ledger NewerThan(const Ledger &known, const Ledger &incoming)
{
    Ledger newer;
    for (const LedgerEntry &entry : incoming) {
        const LedgerEntry *kept = Find(known, entry.id);
        // With an id known at 10:00 and incoming at 10:00 and 11:00, just the 11:00 entry passes.
        if (!kept || kept->takenAt < entry.takenAt)
            KeepNewer(newer, entry);
    }
    return newer;
}

} // namespace quilvo
