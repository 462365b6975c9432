#pragma once
// Where the fields the log table stores stand in the lines of a W3C extended
// log, as a #Fields directive names them. IIS writes a new directive after
// each restart, so the layout may change within one file.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quilvo {

class W3cFieldLayout {
public:
    // The fields read; the others a line holds are passed over.
    enum class Field : std::size_t {
        Date,     // date, "yyyy-mm-dd" in UTC
        Time,     // time, "hh:mm:ss" in UTC
        ClientIp, // c-ip
        UserName, // cs-username
        Method,   // cs-method
        UriStem,  // cs-uri-stem
        UriQuery, // cs-uri-query
        Status,   // sc-status
        Bytes,    // sc-bytes
        Count
    };
    static constexpr int kAbsent = -1;

    // No fields at all.
    W3cFieldLayout() { m_index.fill(kAbsent); }
    // names: the text after "#Fields:", field names separated by spaces,
    // compared without regard to case. A name given twice counts where it stands first.
    explicit W3cFieldLayout(std::string_view names);

    // The text after "#Fields:" when line is that directive; else nullopt.
    static std::optional<std::string_view> FieldsDirective(std::string_view line);

    // 0-based position of field in a line, or kAbsent.
    int index(Field field) const { return m_index[static_cast<std::size_t>(field)]; }
    // Fields every line of the layout holds.
    std::size_t fieldCount() const { return m_count; }

private:
    std::array<int, static_cast<std::size_t>(Field::Count)> m_index;
    std::size_t m_count = 0;
};

} // namespace quilvo
