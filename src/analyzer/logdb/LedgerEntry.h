#pragma once
// One log as the ledger of a store knows it: what of its content has been
// taken into the table WWW. The ledger (the table QuilvoImports beside WWW,
// in a file and on a server) is what lets an import append only what is new.
#include <QString>
#include <QtGlobal>
#include <vector>

namespace quilvo {

struct LedgerEntry {
    QString id;            // one content (a log and the logs that grew out of it), kept across runs
    QString log;           // the path it was last read from
    qint64 size = 0;       // the file's size then (as stored: compressed, for a gzip file)
    qint64 headBytes = 0;  // how many of the first bytes headHash covers
    QString headHash;      // the fingerprint of the first lines
    qint64 bytesTaken = 0; // to the end of the last line taken
    qint64 linesTaken = 0;
    qint64 lastLineStart = 0; // where the last line taken begins
    QString lastLineHash;
    QString takenAt; // UTC, "yyyy-MM-ddTHH:mm:ss.zzzZ": the newest wins where an id stands twice
};

using Ledger = std::vector<LedgerEntry>;

// The ledger table's name, the same in a file and on a server.
inline constexpr const char *kLedgerTable = "QuilvoImports";

} // namespace quilvo
