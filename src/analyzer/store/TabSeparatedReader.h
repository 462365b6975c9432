#pragma once
// Rows of ClickHouse's TabSeparated output, fed in pieces that end anywhere:
// fields split at tabs, rows at line ends, the escapes (\t, \n, \0, \\, ...)
// undone, so a field holds the stored bytes exactly.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quilvo {

class TabSeparatedReader {
public:
    using RowHandler = std::function<bool(const std::vector<std::string> &fields)>;
    explicit TabSeparatedReader(RowHandler onRow) : m_onRow(std::move(onRow)) {}
    // Hands every row completed by piece to the handler; false once the handler stopped.
    bool feed(std::string_view piece);
    // True when the input ended at a row's end.
    bool atRowEnd() const { return !m_escape && m_field.empty() && m_fields.empty(); }

private:
    RowHandler m_onRow;
    std::vector<std::string> m_fields;
    std::string m_field;
    bool m_escape = false;
    bool m_stopped = false;
};

} // namespace quilvo
