/*
 * Turns one line of a W3C log into the row held by m_builder, or reports why it gives none.
 * parse() offers the line to m_header first; a data line is then decoded, split into m_fields and
 * read by the positions the layout gives. The header and the midnight count persist between calls,
 * so one parser needs a file's lines in their order.
 */
#include "analyzer/import/W3cLineParser.h"
#include "analyzer/import/AccessTime.h"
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

constexpr long long kMinutesPerDay = 24 * 60;
constexpr int kSecondsPerDay = 24 * 60 * 60;

// "hh:mm:ss", already checked by AccessTime::setClock.
int SecondOfDay(std::string_view clock)
{
    const auto two = [clock](std::size_t at) { return (clock[at] - '0') * 10 + (clock[at + 1] - '0'); };
    // "01:02:03" gives (1 * 60 + 2) * 60 + 3 = 3723.
    return (two(0) * 60 + two(3)) * 60 + two(6);
}

} // namespace

W3cLineParser::W3cLineParser(const QString &utcOffsetText, NotExtList exclusions) : m_exclusions(std::move(exclusions))
{
    const std::optional<int> shift = ZoneShift(kUtc, utcOffsetText.toStdString());
    if (!shift)
        throw std::invalid_argument("local offset is not +hhmm or -hhmm");
    m_shift = *shift;
}

W3cLineParser::Result W3cLineParser::parse(std::string_view line)
{
    if (m_header.take(line))
        return Result::Directive;
    if (!m_header.haveLayout())
        throw W3cLayoutError("no #Fields directive before the line");
    if (!m_header.usable())
        throw W3cLayoutError("#Fields lacks time or cs-uri-stem, or date with no #Date");

    const std::string_view text = m_builder.decode(line);
    m_fields.clear();
    // Every single space separates, so two in a row give an empty field between them and the later
    // fields keep their positions.
    const char *at = text.data();
    const char *const end = at + text.size();
    for (;;) {
        const char *space = static_cast<const char *>(std::memchr(at, ' ', static_cast<std::size_t>(end - at)));
        const char *stop = space ? space : end;
        m_fields.emplace_back(at, static_cast<std::size_t>(stop - at));
        if (!space)
            break;
        at = space + 1;
    }
    // An exact count keeps the layout's positions within m_fields, which field() and userName()
    // index without a check.
    if (m_fields.size() != m_header.layout().fieldCount())
        throw LineError(std::to_string(m_fields.size()) + " fields where #Fields names " +
                        std::to_string(m_header.layout().fieldCount()));

    // Read before the exclusion test, so a bad date or time throws even for a line that would be
    // excluded.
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
    const int index = m_header.layout().index(which);
    if (index == W3cFieldLayout::kAbsent)
        return {};
    const std::string_view value = m_fields[static_cast<std::size_t>(index)];
    return value == "-" ? std::string_view() : value;
}

std::string_view W3cLineParser::userName()
{
    // Not read through field(), which would turn a lone "-" into an empty text; here it stays as
    // the name.
    const int index = m_header.layout().index(Field::UserName);
    if (index == W3cFieldLayout::kAbsent)
        return {};
    const std::string_view value = m_fields[static_cast<std::size_t>(index)];
    if (value.find('+') == std::string_view::npos)
        return value;
    // The fields are read-only views, so the name is copied before each "+" becomes a space; the
    // result points into m_user and lasts until that is next assigned.
    m_user.assign(value);
    std::replace(m_user.begin(), m_user.end(), '+', ' ');
    return ascii::trim(m_user);
}

void W3cLineParser::readAccessTime()
{
    AccessTime time;
    const bool dated = m_header.layout().index(Field::Date) != W3cFieldLayout::kAbsent;
    // directiveDay() holds a value here: parse() has passed usable(), which requires a #Date day
    // when the layout names no date.
    if (!time.setIsoDate(dated ? field(Field::Date) : *m_header.directiveDay()))
        throw LineError("bad date");
    const std::string_view clock = field(Field::Time);
    if (!time.setClock(clock))
        throw LineError("bad clock time");
    const long long days = dated ? 0 : daysAfterDirective(SecondOfDay(clock));
    // Added as one sum, so the shift can move the date as well: one midnight and a shift of 540
    // make 1980 minutes.
    if (!time.addMinutes(days * kMinutesPerDay + m_shift))
        throw LineError("date out of range");
    m_builder.setAccessTime(time);
}

// From 23:59:50 (86390) to 00:00:05 (5), 5 + 43200 is below 86390, so a day is added; from
// 12:00:10 back to 12:00:05 it is not, as 43205 + 43200 exceeds 43210.
int W3cLineParser::daysAfterDirective(int secondOfDay)
{
    if (m_dayDirective != m_header.dateDirectives()) {
        m_dayDirective = m_header.dateDirectives();
        // -1 means no line seen since the directive, so the first one cannot count as past
        // midnight.
        m_lastSecond = -1;
        m_daysAfter = 0;
    }
    // Lines come nearly in time order: a clock far behind the line above
    // has passed midnight (a log rolled over by local time spans two UTC days).
    if (m_lastSecond >= 0 && secondOfDay + kSecondsPerDay / 2 < m_lastSecond)
        ++m_daysAfter;
    m_lastSecond = secondOfDay;
    return m_daysAfter;
}

} // namespace quilvo
