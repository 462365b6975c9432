#include "analyzer/store/RowBinaryReader.h"
#include <algorithm>

namespace quilvo {

size_t RowBinaryReader::readRow(std::string_view bytes)
{
    size_t at = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] == BinaryColumn::Int64) {
            if (bytes.size() - at < 8)
                return 0;
            quint64 value = 0;
            for (int b = 7; b >= 0; --b)
                value = (value << 8) | quint8(bytes[at + size_t(b)]);
            m_fields[i].number = qint64(value);
            at += 8;
            continue;
        }
        quint64 length = 0;
        for (int shift = 0;; shift += 7) {
            if (at == bytes.size())
                return 0;
            const auto byte = quint8(bytes[at++]);
            length |= quint64(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0)
                break;
        }
        if (bytes.size() - at < length)
            return 0;
        m_fields[i].text = bytes.substr(at, size_t(length));
        at += size_t(length);
    }
    return at;
}

size_t RowBinaryReader::readRows(std::string_view bytes)
{
    size_t at = 0;
    while (!m_stopped && at < bytes.size()) {
        const size_t length = readRow(bytes.substr(at));
        if (length == 0)
            break;
        at += length;
        m_stopped = !m_onRow(m_fields);
    }
    return at;
}

bool RowBinaryReader::feed(std::string_view piece)
{
    size_t at = 0;
    // A cut row is completed from the piece's first bytes, taken in doubling
    // amounts so that a long row is not read again byte by byte.
    while (!m_carry.empty() && at < piece.size() && !m_stopped) {
        const size_t take = std::min(piece.size() - at, std::max<size_t>(m_carry.size(), 256));
        m_carry.append(piece.substr(at, take));
        at += take;
        const size_t length = readRows(m_carry);
        if (length > 0) {
            // readRows read the one row begun in the carry, and maybe more: what
            // it left lies in the piece again.
            at -= m_carry.size() - length;
            m_carry.clear();
        }
    }
    if (m_carry.empty() && !m_stopped) {
        at += readRows(piece.substr(at));
        if (!m_stopped)
            m_carry.assign(piece.substr(at));
    }
    return !m_stopped;
}

} // namespace quilvo
