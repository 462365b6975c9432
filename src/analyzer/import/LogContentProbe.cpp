/*
 * Examines a log by opening the file anew for each look and reading forward from its start, so no
 * call depends on where an earlier one stopped. lineHash checks the offset through reaches before
 * its own reader goes there.
 */
#include "analyzer/import/LogContentProbe.h"
#include "analyzer/import/LogFileBytes.h"
#include <QCryptographicHash>

namespace quilvo {

QString LedgerHash(std::string_view bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Sha256)
            .toHex());
}

QByteArray LogContentProbe::head() const
{
    LogFileBytes bytes(m_path);
    QByteArray head(kHeadBytes, Qt::Uninitialized);
    qint64 filled = 0;
    // One read may fill less than it was asked for, so only 0 ends the loop early.
    while (filled < kHeadBytes) {
        const qint64 got = bytes.read(head.data() + filled, kHeadBytes - filled);
        if (got == 0)
            break;
        filled += got;
    }
    head.truncate(filled);
    return head;
}

bool LogContentProbe::reaches(qint64 offset, bool more) const
{
    LogFileBytes bytes(m_path);
    // With 4000 bytes of content and offset 4096, skip returns 4000 and the answer is false.
    if (bytes.skip(offset) != offset)
        return false;
    char next = 0;
    return !more || bytes.read(&next, 1) == 1;
}

std::optional<QString> LogContentProbe::lineHash(qint64 start, qint64 lineNumber, qint64 end) const
{
    LineReader reader(m_path, m_ending);
    if (!reaches(start, false))
        return std::nullopt;
    reader.skipTo(start, lineNumber);
    std::string_view line;
    if (reader.next(line) != LineReader::Next::Line || reader.position() != end)
        return std::nullopt;
    return LedgerHash(line);
}

} // namespace quilvo
