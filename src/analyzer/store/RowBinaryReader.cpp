#include "analyzer/store/RowBinaryReader.h"
#include <algorithm>

namespace quilvo {

size_t RowBinaryReader::readRow(std::string_view bytes)
{
    const size_t before = m_fields.size();
    const auto incomplete = [&] {
        m_fields.resize(before);
        return size_t(0);
    };
    size_t at = 0;
    for (const BinaryColumn column : m_columns) {
        Field &field = m_fields.emplace_back();
        if (column == BinaryColumn::Int64) {
            if (bytes.size() - at < 8)
                return incomplete();
            quint64 value = 0;
            for (int b = 7; b >= 0; --b)
                value = (value << 8) | quint8(bytes[at + size_t(b)]);
            field.number = qint64(value);
            at += 8;
            continue;
        }
        quint64 length = 0;
        for (int shift = 0;; shift += 7) {
            if (at == bytes.size() || shift > 63) // a length past 64 bits never completes: a broken answer
                return incomplete();
            const auto byte = quint8(bytes[at++]);
            length |= quint64(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0)
                break;
        }
        if (bytes.size() - at < length)
            return incomplete();
        field.text = bytes.substr(at, size_t(length));
        at += size_t(length);
    }
    return at;
}

size_t RowBinaryReader::readRows(std::string_view bytes)
{
    size_t at = 0;
    bool more = true;
    while (!m_stopped && more) {
        m_fields.clear();
        size_t rows = 0;
        for (; rows < kBatch && at < bytes.size(); ++rows) {
            const size_t length = readRow(bytes.substr(at));
            if (length == 0)
                break;
            at += length;
        }
        more = rows == kBatch;
        if (rows > 0)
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
