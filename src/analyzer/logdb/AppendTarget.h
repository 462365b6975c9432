#pragma once
// An import that adds to an existing store and keeps the store's ledger:
// the entries recorded go in with the rows, in the same commit, so a run
// ended at any point leaves both as they were or both complete.
#include "analyzer/logdb/ImportTarget.h"
#include "analyzer/logdb/LedgerEntry.h"

namespace quilvo {

class AppendTarget : public ImportTarget {
public:
    // After create(): the ledger as it was when the import began. Throws StepError.
    virtual Ledger ledger() = 0;
    // Stages entry (new or replacing the one of its id) to be committed by finish() with the rows.
    virtual void record(const LedgerEntry &entry) = 0;
};

} // namespace quilvo
