/*
 * Keeps the state that the directive lines of a W3C log set up for the data lines below them. A
 * #Fields or #Date line given to take() replaces the layout or day held before, and usable()
 * weighs both to tell whether data lines can give rows. Lines must therefore be taken in file
 * order.
 */
#include "analyzer/import/W3cHeader.h"
#include "analyzer/import/AccessTime.h"
#include "common/AsciiText.h"
#include <algorithm>

namespace quilvo {

namespace {

constexpr std::string_view kDateDirective = "#Date:";

} // namespace

bool W3cHeader::take(std::string_view line)
{
    if (line.empty() || line.front() != '#')
        return false;
    if (const auto names = W3cFieldLayout::FieldsDirective(line)) {
        m_layout = W3cFieldLayout(*names);
        m_haveLayout = true;
    } else if (line.substr(0, kDateDirective.size()) == kDateDirective) {
        // "#Date: 2024-03-02 09:00:00"; only the day is used.
        const std::string_view value = ascii::trim(line.substr(kDateDirective.size()));
        // Without a space find() gives npos, and min() then keeps the whole value, so a bare
        // "2024-03-02" works too.
        const std::string_view day = value.substr(0, std::min(value.find(' '), value.size()));
        AccessTime check;
        // An invalid day also drops the one held before.
        m_haveDay = day.size() == m_day.size() && check.setIsoDate(day);
        if (m_haveDay)
            std::copy(day.begin(), day.end(), m_day.begin());
        // Counted even when the day is invalid or repeated, so a changed count marks a new
        // directive, not a new day.
        ++m_dateDirectives;
    }
    return true;
}

std::optional<std::string_view> W3cHeader::directiveDay() const
{
    if (!m_haveDay)
        return std::nullopt;
    return std::string_view(m_day.data(), m_day.size());
}

bool W3cHeader::usable() const
{
    using Field = W3cFieldLayout::Field;
    return m_haveLayout && m_layout.index(Field::Time) != W3cFieldLayout::kAbsent &&
           m_layout.index(Field::UriStem) != W3cFieldLayout::kAbsent &&
           (m_layout.index(Field::Date) != W3cFieldLayout::kAbsent || m_haveDay);
}

} // namespace quilvo
