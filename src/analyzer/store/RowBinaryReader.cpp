#include "analyzer/store/RowBinaryReader.h"
#include <algorithm>

namespace quilvo {

namespace {

// The bytes of an integer column; 0 for a String.
size_t IntegerWidth(BinaryColumn column)
{
    switch (column) {
    case BinaryColumn::Int64:
    case BinaryColumn::UInt64:
        return 8;
    case BinaryColumn::UInt32:
        return 4;
    case BinaryColumn::UInt8:
        return 1;
    case BinaryColumn::String:
        break;
    }
    return 0;
}

} // namespace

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
        if (const size_t width = IntegerWidth(column); width > 0) {
            if (bytes.size() - at < width)
                return incomplete();
            quint64 value = 0;
            for (size_t b = width; b-- > 0;)
                value = (value << 8) | quint8(bytes[at + b]);
            field.number = qint64(value);
            at += width;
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
