#pragma once
// What the directives of a W3C extended log have said so far: the layout of
// the last #Fields and the day of the last #Date. Servers that leave date
// out of #Fields (IIS can) give the lines' day only through #Date.
#include "analyzer/import/W3cFieldLayout.h"
#include <array>
#include <optional>
#include <string_view>

namespace quilvo {

class W3cHeader {
public:
    // True when line is a directive (it begins with "#"); #Fields and #Date
    // are taken in, every other directive is passed over.
    bool take(std::string_view line);

    bool haveLayout() const { return m_haveLayout; }
    const W3cFieldLayout &layout() const { return m_layout; }
    // "yyyy-mm-dd" of the last #Date, when it held a valid day.
    std::optional<std::string_view> directiveDay() const;
    // Counts the #Date directives taken: lines dated by #Date count their
    // midnights from the last one.
    int dateDirectives() const { return m_dateDirectives; }
    // Lines can give rows: a #Fields came that names time and cs-uri-stem,
    // and date, or else a #Date gave the day.
    bool usable() const;

private:
    W3cFieldLayout m_layout;
    bool m_haveLayout = false;
    std::array<char, 10> m_day{};
    bool m_haveDay = false;
    int m_dateDirectives = 0;
};

} // namespace quilvo
