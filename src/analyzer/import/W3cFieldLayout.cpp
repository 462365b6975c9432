/*
 * Maps the names after a #Fields prefix to their positions in the data lines. FieldsDirective cuts
 * the prefix off, and the constructor counts through the names that remain.
 */
#include "analyzer/import/W3cFieldLayout.h"
#include "common/AsciiText.h"
#include <algorithm>

namespace quilvo {

namespace {

constexpr std::string_view kFieldsDirective = "#Fields:";

// Lower-case names of the fields read, in the order of W3cFieldLayout::Field.
constexpr std::array<std::string_view, static_cast<std::size_t>(W3cFieldLayout::Field::Count)> kNames = {
    "date", "time", "c-ip", "cs-username", "cs-method", "cs-uri-stem", "cs-uri-query", "sc-status", "sc-bytes"};

bool equalsNoCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (ascii::toLower(text[i]) != lower[i])
            return false;
    }
    return true;
}

} // namespace

W3cFieldLayout::W3cFieldLayout(std::string_view names)
{
    m_index.fill(kAbsent);
    std::size_t at = 0;
    while (at < names.size()) {
        if (names[at] == ' ') {
            ++at;
            continue;
        }
        // npos becomes the end of the text, so the last name needs no space after it.
        const std::size_t end = std::min(names.find(' ', at), names.size());
        const std::string_view name = names.substr(at, end - at);
        for (std::size_t field = 0; field < kNames.size(); ++field) {
            if (m_index[field] == kAbsent && equalsNoCase(name, kNames[field]))
                m_index[field] = static_cast<int>(m_count);
        }
        // Names that are not read count too, since they take up a position: "date x time" gives
        // date 0, time 2 and a count of 3.
        ++m_count;
        at = end;
    }
}

std::optional<std::string_view> W3cFieldLayout::FieldsDirective(std::string_view line)
{
    // The prefix must match in case, unlike the names.
    if (line.substr(0, kFieldsDirective.size()) != kFieldsDirective)
        return std::nullopt;
    return line.substr(kFieldsDirective.size());
}

} // namespace quilvo
