#pragma once
// Rows of ClickHouse's TabSeparated output, fed in pieces that end anywhere:
// fields split at tabs, rows at line ends, the escapes (\t, \n, \0, \\, ...)
// undone, so a field holds the stored bytes exactly.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quilvo {

// The fields of one row, valid until the handler returns.
using TabSeparatedFields = std::span<const std::string>;

class TabSeparatedReader {
public:
    using RowHandler = std::function<bool(TabSeparatedFields fields)>;
    explicit TabSeparatedReader(RowHandler onRow) : m_onRow(std::move(onRow)), m_fields(1) {}
    // Hands every row completed by piece to the handler; false once the handler stopped.
    bool feed(std::string_view piece);
    // True when the input ended at a row's end.
    bool atRowEnd() const { return !m_escape && m_done == 0 && m_fields.front().empty(); }

private:
    void endField();

    RowHandler m_onRow;
    // The row's fields, the one being read last; kept from row to row, so
    // that their buffers are reused and a row costs no allocation.
    std::vector<std::string> m_fields;
    std::size_t m_done = 0; // the row's complete fields
    bool m_escape = false;
    bool m_stopped = false;
};

} // namespace quilvo
