#pragma once
// Rows of ClickHouse's RowBinary output, fed in pieces that end anywhere.
// The caller names each column's type; only those the tallies ask for are
// read: String (a LEB128 length, then the bytes) and the integers (1, 4 or 8
// bytes, little endian). Rows are handed over as views into the piece, without a copy,
// all complete rows of a piece at once (up to kBatch), so that a handler can
// fetch the memory it needs for many rows before it works on any.
#include <QtGlobal>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quilvo {

enum class BinaryColumn { String, Int64, UInt64, UInt32, UInt8 };

class RowBinaryReader {
public:
    struct Field {
        std::string_view text; // a String column's bytes, valid during the call only
        qint64 number = 0;     // an integer column's value (a UInt64's bits)
    };
    static constexpr size_t kBatch = 64;
    // fields: the rows' fields one row after the other (a multiple of the
    // columns); returns false to stop.
    using RowHandler = std::function<bool(const std::vector<Field> &fields)>;

    RowBinaryReader(std::vector<BinaryColumn> columns, RowHandler onRow)
        : m_columns(std::move(columns)), m_onRow(std::move(onRow))
    {
        m_fields.reserve(m_columns.size() * kBatch);
    }
    // Hands every row completed by piece to the handler; false once the handler stopped.
    bool feed(std::string_view piece);
    // True when the input ended at a row's end.
    bool atRowEnd() const { return m_carry.empty(); }

private:
    // The length of the row at the start of bytes, its fields appended to
    // m_fields; 0 when bytes end inside it (m_fields then as before).
    size_t readRow(std::string_view bytes);
    // Reads the rows at the start of bytes; returns how many bytes they took.
    size_t readRows(std::string_view bytes);

    std::vector<BinaryColumn> m_columns;
    std::vector<Field> m_fields;
    RowHandler m_onRow;
    std::string m_carry; // the start of a row that the previous piece cut
    bool m_stopped = false;
};

} // namespace quilvo
