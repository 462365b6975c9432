#pragma once
// What an appending import does with one log, decided from the store's
// ledger: nothing when it is unchanged, its new lines when it has grown, all
// of it when it is new, was rotated or replaced, shrank or was rewritten.
// A log is known by its content, not its name: the first bytes and the last
// line taken match, so a gzip copy of a log read before is the same log.
#include "analyzer/import/LineReader.h"
#include "analyzer/import/LogSpan.h"
#include "analyzer/logdb/LedgerEntry.h"
#include <optional>

namespace quilvo {

enum class LogDecision {
    First,     // no entry knows it: read it all
    Unchanged, // every line was taken: not read
    Grown,     // the lines after the last one taken
    Rotated,   // its name's entry has other first lines: rotated or replaced, read as a new log
    Shrank,    // the same first lines, but shorter than what was taken: truncated, read as a new log
    Rewritten, // the last line taken is no longer there: read as a new log
};

struct AppendPlan {
    LogDecision decision = LogDecision::First;
    // The entry the log continues (Unchanged, Grown), or the one of its name
    // it no longer matches (Rotated, Shrank, Rewritten).
    std::optional<LedgerEntry> known;
    LogSpan span;
    bool read() const { return decision != LogDecision::Unchanged; }
    // Read before under another name (a gzip copy, a renamed log).
    bool knownByAnotherName(const QString &absolutePath) const { return known && known->log != absolutePath; }
};

// path's plan against ledger. Throws StepError when the log cannot be read.
AppendPlan PlanAppend(const QString &path, const Ledger &ledger, LineEnding ending);

} // namespace quilvo
