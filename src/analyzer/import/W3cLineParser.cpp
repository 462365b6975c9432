/*
 * Parses a log one line at a time, carrying the layout of the latest #Fields directive from call
 * to call. A data line is decoded, split at spaces, checked against the layout's field count and
 * then read by field name through the layout. Lines must therefore come in file order, with a
 * directive before the first data line.
 */
#include "analyzer/import/W3cLineParser.h"
#include "analyzer/import/AccessTime.h"
#include "analyzer/import/LogLineParser.h"
#include "analyzer/import/ZoneShift.h"
#include "common/AsciiText.h"
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quilvo {

namespace {

// IIS writes the times in UTC.
constexpr std::string_view kUtc = "+0000";

using Field = W3cFieldLayout::Field;

} // namespace

W3cLineParser::W3cLineParser(const QString &utcOffsetText, NotExtList exclusions) : m_exclusions(std::move(exclusions))
{
    // The shift is fixed for the parser's life; "+0900" gives 540 minutes.
    const std::optional<int> shift = ZoneShift(kUtc, utcOffsetText.toStdString());
    if (!shift)
        throw std::invalid_argument("local offset is not +hhmm or -hhmm");
    m_shift = *shift;
}

W3cLineParser::Result W3cLineParser::parse(std::string_view line)
{
    if (!line.empty() && line.front() == '#') {
        if (const auto names = W3cFieldLayout::FieldsDirective(line)) {
            m_layout = W3cFieldLayout(*names);
            m_haveLayout = true;
        }
        // Other directives end here too and leave the current layout in force.
        return Result::Directive;
    }
    if (!m_haveLayout)
        throw LineError("no #Fields directive before the line");
    if (!m_layout.readable())
        throw LineError("#Fields lacks date, time or cs-uri-stem");

    // The views in m_fields point into this decoded text, not into line.
    const std::string_view text = m_builder.decode(line);
    m_fields.clear();
    const char *at = text.data();
    const char *const end = at + text.size();
    // Each space ends a field, so "a  b" gives three fields with an empty one in the middle. The
    // last field is added before the loop ends, even when it is empty.
    for (;;) {
        const char *space = static_cast<const char *>(std::memchr(at, ' ', static_cast<std::size_t>(end - at)));
        const char *stop = space ? space : end;
        m_fields.emplace_back(at, static_cast<std::size_t>(stop - at));
        if (!space)
            break;
        at = space + 1;
    }
    if (m_fields.size() != m_layout.fieldCount())
        throw LineError(std::to_string(m_fields.size()) + " fields where #Fields names " +
                        std::to_string(m_layout.fieldCount()));

    // The time is read before the exclusion test, so a bad date throws even for a URL that would
    // be excluded.
    readAccessTime();
    const std::string_view url = field(Field::UriStem);
    if (m_exclusions.mode() != ExclusionMode::None && m_exclusions.ChkNotExt(url))
        return Result::Excluded;
    m_builder.store({field(Field::ClientIp), userName(), field(Field::Method), url, field(Field::UriQuery),
                     field(Field::Status), field(Field::Bytes)});
    return Result::Stored;
}

std::string_view W3cLineParser::field(Field which) const
{
    const int index = m_layout.index(which);
    if (index == W3cFieldLayout::kAbsent)
        return {};
    const std::string_view value = m_fields[static_cast<std::size_t>(index)];
    return value == "-" ? std::string_view() : value;
}

// Reads m_fields directly because field() would turn "-" into an empty text. Without a "+" the
// result is a view into the decoded line; otherwise it is a view into m_user, which a later call
// may overwrite.
std::string_view W3cLineParser::userName()
{
    const int index = m_layout.index(Field::UserName);
    if (index == W3cFieldLayout::kAbsent)
        return {};
    const std::string_view value = m_fields[static_cast<std::size_t>(index)];
    if (value.find('+') == std::string_view::npos)
        return value;
    m_user.assign(value);
    std::replace(m_user.begin(), m_user.end(), '+', ' ');
    return ascii::trim(m_user);
}

void W3cLineParser::readAccessTime()
{
    AccessTime time;
    if (!time.setIsoDate(field(Field::Date)))
        throw LineError("bad date");
    if (!time.setClock(field(Field::Time)))
        throw LineError("bad clock time");
    // The shift can cross midnight: 20:00 UTC plus 540 minutes is 05:00 on the next day.
    if (!time.addMinutes(m_shift))
        throw LineError("date out of range");
    m_builder.setAccessTime(time);
}

} // namespace quilvo
