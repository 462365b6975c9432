/*
 * Cuts a file into lines from one sliding buffer: next() searches the unread bytes for a line end,
 * takeLine() hands out a view and moves past it, and fill() shifts the rest to the front and reads
 * more. Buffer indexes plus m_bufferOffset give file positions, so the two must change together. A
 * refill moves the bytes, which ends the life of earlier views.
 */
#include "analyzer/import/LineReader.h"
#include "common/ErrorReport.h"
#include <algorithm>
#include <cstring>

namespace quilvo {

namespace {
// Bytes asked of the file per read; the buffer grows beyond it only for longer lines.
constexpr qsizetype kBlock = 1024 * 1024;
} // namespace

LineReader::LineReader(const QString &path, LineEnding ending, qsizetype maxLineLength)
    : m_path(path), m_bytes(path), m_ending(ending), m_maxLine(maxLineLength), m_buffer(kBlock)
{
    m_length = m_bytes.fileLength();
}

void LineReader::skipTo(qint64 offset, qint64 lineNumber)
{
    // At offset 0 m_startSeen stays false, so a byte-order mark is still looked for; a start
    // further in must not look for one.
    if (offset == 0)
        return;
    if (m_bytes.skip(offset) != offset)
        throw StepError(QStringLiteral("cannot read %1: it ends before byte %2").arg(m_path).arg(offset));
    m_bufferOffset = offset;
    m_lineNumber = lineNumber;
    m_startSeen = true;
}

LineReader::Next LineReader::next(std::string_view &line)
{
    for (;;) {
        const qsizetype end = findLineEnd(m_pos + m_scanned);
        if (end >= 0)
            return takeLine(end, line);
        if (m_eof) {
            if ((m_pos == m_end && !m_discarding) || m_holdBack)
                return Next::End;
            return takeLine(m_end, line);
        }
        // The last byte is searched again after the refill: a CR there may
        // be followed by the LF that belongs to it.
        m_scanned = std::max<qsizetype>(0, m_end - m_pos - 1);
        // An unfinished line past the maximum is dropped as it is read, which bounds the buffer's
        // growth. Its last byte stays, as it may be a CR awaiting its LF.
        if (m_end - m_pos > m_maxLine) {
            m_discarding = true;
            m_pos = m_end - 1;
            m_scanned = 0;
        }
        fill();
    }
}

qsizetype LineReader::findLineEnd(qsizetype from) const
{
    const char *data = m_buffer.data();
    for (qsizetype at = from; at < m_end; ++at) {
        const char c = data[at];
        if (c == '\n')
            return at;
        // With "ab\r" at the buffer's end and "\n" next in the file, ending the line now would
        // turn that LF into an extra empty line and shift later line numbers.
        if (c == '\r') {
            // An LF in the next block would belong to this CR.
            if (at + 1 == m_end && !m_eof)
                return -1;
            return at;
        }
    }
    return -1;
}

qsizetype LineReader::lineEndWidth(qsizetype end) const
{
    if (end == m_end)
        return 0;
    if (m_buffer[end] == '\r' && end + 1 < m_end && m_buffer[end + 1] == '\n')
        return 2;
    return 1;
}

LineReader::Next LineReader::takeLine(qsizetype end, std::string_view &line)
{
    m_lastLineStart = m_bufferOffset + m_pos;
    char *begin = m_buffer.data() + m_pos;
    char *stop = m_buffer.data() + end;
    m_pos = end + lineEndWidth(end);
    m_scanned = 0;
    ++m_lineNumber;
    // A line whose end was already buffered never met the length check in next(), so it is
    // measured here.
    if (m_discarding || stop - begin > m_maxLine) {
        m_discarding = false;
        line = {};
        return Next::TooLong;
    }
    line = m_ending == LineEnding::Lf ? dropNuls(begin, stop) : std::string_view(begin, stop - begin);
    return Next::Line;
}

// Closes the gaps in place, "a\0b" becoming "ab". m_pos is already past the line, so positions
// still count the dropped bytes.
std::string_view LineReader::dropNuls(char *begin, char *end) const
{
    char *out = static_cast<char *>(std::memchr(begin, '\0', static_cast<size_t>(end - begin)));
    if (!out)
        return {begin, static_cast<size_t>(end - begin)};
    for (const char *in = out; in != end; ++in) {
        if (*in != '\0')
            *out++ = *in;
    }
    return {begin, static_cast<size_t>(out - begin)};
}

void LineReader::fill()
{
    if (m_pos > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, static_cast<size_t>(m_end - m_pos));
        m_bufferOffset += m_pos;
        m_end -= m_pos;
        m_pos = 0;
    }
    // A full buffer would leave room for zero bytes, and a read of 0 is taken as the file's end.
    if (m_end == static_cast<qsizetype>(m_buffer.size()))
        m_buffer.resize(m_buffer.size() * 2);
    const qint64 got = m_bytes.read(m_buffer.data() + m_end, static_cast<qint64>(m_buffer.size()) - m_end);
    m_eof = got == 0;
    m_end += got;
    if (!m_startSeen && (m_end >= qsizetype(kUtf8ByteOrderMark.size()) || m_eof)) {
        m_startSeen = true;
        // The mark is skipped by moving m_pos, so the first line then starts at position 3.
        if (m_bufferOffset == 0 && m_pos == 0)
            m_pos = ByteOrderMarkSize(std::string_view(m_buffer.data(), size_t(m_end)));
    }
}

} // namespace quilvo
