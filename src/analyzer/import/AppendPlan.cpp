/*
 * Decides how much of a log to read by comparing its content with the ledger. The first bytes pick
 * the entry; the length reached and the hash of the last line taken then tell whether the log can
 * be continued from there. The name settles ties and tells a replaced log from a new one.
 */
#include "analyzer/import/AppendPlan.h"
#include "analyzer/import/LogContentProbe.h"
#include "analyzer/import/LogFileBytes.h"
#include <QFileInfo>

namespace quilvo {

namespace {

// Hashes as many bytes as the entry covered, so a log that has grown still matches. An entry of 0
// head bytes is refused, as it would match every log.
bool HeadMatches(const QByteArray &head, const LedgerEntry &entry)
{
    return entry.headBytes > 0 && entry.headBytes <= head.size() &&
           LedgerHash(std::string_view(head.constData(), size_t(entry.headBytes))) == entry.headHash;
}

// The entry of the same content: its own name's first, then the one that took most.
const LedgerEntry *SameContent(const QByteArray &head, const Ledger &ledger, const QString &log)
{
    const LedgerEntry *best = nullptr;
    for (const LedgerEntry &entry : ledger) {
        if (!HeadMatches(head, entry))
            continue;
        // An own-name entry with 500 bytes taken beats another name's with 900; between two of
        // equal standing, 900 beats 500.
        const bool better = !best || (entry.log == log && best->log != log) ||
                            ((entry.log == log) == (best->log == log) && entry.bytesTaken > best->bytesTaken);
        if (better)
            best = &entry;
    }
    return best;
}

// Compares takenAt as text, which works because it is written as UTC in one fixed ISO form.
const LedgerEntry *NewestOfName(const Ledger &ledger, const QString &log)
{
    const LedgerEntry *newest = nullptr;
    for (const LedgerEntry &entry : ledger) {
        if (entry.log == log && (!newest || entry.takenAt > newest->takenAt))
            newest = &entry;
    }
    return newest;
}

} // namespace

AppendPlan PlanAppend(const QString &path, const Ledger &ledger, LineEnding ending)
{
    const QString log = QFileInfo(path).absoluteFilePath();
    const LogContentProbe probe(path, ending);
    AppendPlan plan;
    plan.span.holdBackHalfLine = !LogFileBytes(path).compressed();
    const QByteArray head = probe.head();
    if (const LedgerEntry *same = SameContent(head, ledger, log)) {
        plan.known = *same;
        if (!probe.reaches(same->bytesTaken, false)) {
            plan.decision = LogDecision::Shrank;
        } else if (probe.lineHash(same->lastLineStart, same->linesTaken - 1, same->bytesTaken) != same->lastLineHash) {
            // A missing hash also differs from the stored one, so a last line that cannot be found
            // counts as rewritten.
            plan.decision = LogDecision::Rewritten;
        } else {
            plan.decision = probe.reaches(same->bytesTaken, true) ? LogDecision::Grown : LogDecision::Unchanged;
            // Only a continued log moves the start; the other decisions keep the default span.
            plan.span.startOffset = same->bytesTaken;
            plan.span.startLine = same->linesTaken;
        }
        return plan;
    }
    if (const LedgerEntry *named = NewestOfName(ledger, log)) {
        plan.known = *named;
        plan.decision = LogDecision::Rotated;
    }
    return plan;
}

} // namespace quilvo
