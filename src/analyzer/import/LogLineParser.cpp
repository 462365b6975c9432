/*
 * Cuts one NCSA log line into client, user, time, request, status and bytes and hands them to the
 * row builder. GetWebItem decodes the line first, because each later piece is a view into the text
 * that decode returned. The time goes into the builder as soon as it is read, the other values
 * only after the exclusion test. The row is therefore complete only when the result is Stored.
 * Parts that cannot be read end the line with a LineError.
 */
#include "analyzer/import/LogLineParser.h"
#include "analyzer/import/AccessTime.h"
#include "analyzer/import/ZoneShift.h"
#include "common/AsciiText.h"
#include <optional>

namespace quilvo {

namespace {

constexpr std::size_t npos = std::string_view::npos;
// Stands in for the zone when the bracketed time holds no space.
constexpr std::string_view kNoZone = "+0000";

} // namespace

LogLineParser::LogLineParser(const QString &utcOffsetText, NotExtList exclusions)
    : m_exclusions(std::move(exclusions)), m_localOffset(utcOffsetText.toStdString())
{
    if (!ZoneMinutes(m_localOffset))
        throw std::invalid_argument("local offset is not +hhmm or -hhmm");
}

LogLineParser::Result LogLineParser::GetWebItem(std::string_view line)
{
    const std::string_view text = ascii::trim(m_builder.decode(line));

    std::string_view client;
    std::string_view rest = text;
    // The first " - " ends the client: "host - frank [" gives client "host" and user "frank",
    // while "host - - [" gives user "-". Without it the client stays empty and all text before the
    // bracket becomes the user.
    if (const std::size_t dash = text.find(" - "); dash != npos) {
        client = ascii::trim(text.substr(0, dash));
        rest = text.substr(dash + 3);
    }

    const std::size_t open = rest.find('[');
    const std::size_t close = open == npos ? npos : rest.find(']', open + 1);
    if (close == npos)
        throw LineError("no [ ... ] time");
    const std::string_view user = ascii::trim(rest.substr(0, open));
    readAccessTime(ascii::trim(rest.substr(open + 1, close - open - 1)));
    rest = rest.substr(close + 1);

    // The request runs from the first to the last double quote of the rest,
    // also when that last quote is directly followed by "HTTP" (a stray quote
    // inside the request line): the protocol then lands in the status.
    Request request;
    // A line without quotes keeps an empty request and is not tested against the exclusions.
    const std::size_t firstQuote = rest.find('"');
    if (firstQuote != npos) {
        const std::size_t lastQuote = rest.rfind('"');
        if (lastQuote == firstQuote)
            throw LineError("one double quote only");
        request = splitRequest(ascii::trim(rest.substr(firstQuote + 1, lastQuote - firstQuote - 1)));
        rest = ascii::trim(rest.substr(lastQuote + 1));
        // The test sees the whole URL without its parameters, before store cuts it to the column
        // width.
        if (m_exclusions.mode() != ExclusionMode::None && m_exclusions.ChkNotExt(request.url))
            return Result::Excluded;
    }

    storeRow(client, user, request, rest);
    return Result::Stored;
}

// "METHOD URL?PARAMETERS PROTOCOL": no space gives nothing, one space the
// method alone.
LogLineParser::Request LogLineParser::splitRequest(std::string_view request)
{
    Request result;
    const std::size_t methodEnd = request.find(' ');
    if (methodEnd == npos)
        return result;
    const std::size_t urlEnd = request.find(' ', methodEnd + 1);
    result.method = request.substr(0, methodEnd);
    if (urlEnd == npos)
        return result;
    // "GET /a?b=1 HTTP/1.0" gives method "GET", URL "/a" and parameters "b=1"; the text after the
    // second space is dropped.
    const std::string_view urlText = request.substr(methodEnd + 1, urlEnd - methodEnd - 1);
    const std::size_t question = urlText.find('?');
    result.url = urlText.substr(0, question);
    if (question != npos)
        result.parameters = urlText.substr(question + 1);
    return result;
}

void LogLineParser::storeRow(std::string_view client, std::string_view user, const Request &request,
                             std::string_view statusAndBytes)
{
    std::string_view status;
    std::string_view bytesText;
    // "200 512" gives status "200" and bytes "512"; without a space both stay empty.
    if (const std::size_t space = statusAndBytes.find(' '); space != npos) {
        status = statusAndBytes.substr(0, space);
        bytesText = statusAndBytes.substr(space + 1);
    }
    m_builder.store({client, user, request.method, request.url, request.parameters, status, ascii::trim(bytesText)});
}

void LogLineParser::readAccessTime(std::string_view timeText)
{
    // "D:13:55:36 +0900" splits at the space into time and zone, then at the first colon into date
    // "D" and clock "13:55:36".
    const std::size_t space = timeText.find(' ');
    const std::string_view zone = space == npos ? kNoZone : timeText.substr(space + 1);
    const std::string_view dateTime = timeText.substr(0, space);
    const std::size_t colon = dateTime.find(':');
    if (colon == npos)
        throw LineError("no : in the time");
    AccessTime time;
    if (!time.setDate(dateTime.substr(0, colon)))
        throw LineError("bad date");
    if (!time.setClock(dateTime.substr(colon + 1)))
        throw LineError("bad clock time");
    const std::optional<int> shift = ZoneShift(zone, m_localOffset);
    if (!shift)
        throw LineError("bad zone");
    // The shift needs both date and clock set, since it can carry the time into another day.
    if (!time.addMinutes(*shift))
        throw LineError("date out of range");
    // Reached only when every part was valid, so a bad time leaves the builder's previous one in
    // place.
    m_builder.setAccessTime(time);
}

} // namespace quilvo
