#pragma once
// Looks at a log's content (through LogFileBytes: a gzip file uncompressed)
// for what the ledger compares: its first bytes, whether it reaches past an
// offset, and the line that starts at an offset.
#include "analyzer/import/LineReader.h"
#include <QByteArray>
#include <QString>
#include <optional>

namespace quilvo {

// The ledger's fingerprint of some bytes (hex).
QString LedgerHash(std::string_view bytes);

class LogContentProbe {
public:
    // How many first bytes fingerprint a log's first lines.
    static constexpr qint64 kHeadBytes = 4096;

    LogContentProbe(QString path, LineEnding ending) : m_path(std::move(path)), m_ending(ending) {}

    // The first kHeadBytes bytes (fewer in a shorter log). Throws StepError.
    QByteArray head() const;
    // Whether the content holds at least offset bytes; after them at least one more when more is true. Throws
    // StepError.
    bool reaches(qint64 offset, bool more) const;
    // The fingerprint of the line that starts at start (after lineNumber
    // lines), nullopt when none ends there or it does not end at end. Throws StepError.
    std::optional<QString> lineHash(qint64 start, qint64 lineNumber, qint64 end) const;

private:
    QString m_path;
    LineEnding m_ending;
};

} // namespace quilvo
