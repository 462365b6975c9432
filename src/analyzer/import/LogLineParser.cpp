#include "analyzer/import/LogLineParser.h"
#include "analyzer/import/AccessTime.h"
#include "analyzer/import/StatusText.h"
#include "analyzer/import/ZoneShift.h"
#include "common/AsciiText.h"
#include "common/Cp932.h"
#include "common/General.h"
#include <QByteArrayView>
#include <limits>
#include <optional>

namespace quilvo {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kNoZone = "+0000";

// Column widths in code page 932 bytes.
constexpr int kClientWidth = 255;
constexpr int kUserWidth = 255;
constexpr int kMethodWidth = 50;
constexpr int kUrlWidth = 255;
constexpr int kParametersWidth = 255;
constexpr int kStatusWidth = 128;

enum Slot : std::size_t { ClientSlot, UserSlot, MethodSlot, UrlSlot, ParametersSlot, StatusSlot };

// A sign and digits give their value; any other text gives 0. Throws when the
// number does not fit a 32-bit signed integer.
qint64 bytesValue(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return 0;
    const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min()) : std::numeric_limits<qint32>::max();
    qint64 value = 0;
    bool tooLarge = false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        if (!tooLarge)
            value = value * 10 + (c - '0');
        tooLarge = tooLarge || value > limit;
    }
    if (tooLarge)
        throw LineError("bytes out of range");
    return negative ? -value : value;
}

} // namespace

LogLineParser::LogLineParser(const QString &utcOffsetText, NotExtList exclusions)
    : m_exclusions(std::move(exclusions)), m_localOffset(utcOffsetText.toStdString())
{
    if (!ZoneMinutes(m_localOffset))
        throw std::invalid_argument("local offset is not +hhmm or -hhmm");
}

LogLineParser::Result LogLineParser::GetWebItem(std::string_view line)
{
    const std::string_view text = ascii::trim(utf8Line(line));

    std::string_view client;
    std::string_view rest = text;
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
    const std::size_t firstQuote = rest.find('"');
    if (firstQuote != npos) {
        const std::size_t lastQuote = rest.rfind('"');
        if (lastQuote == firstQuote)
            throw LineError("one double quote only");
        request = splitRequest(ascii::trim(rest.substr(firstQuote + 1, lastQuote - firstQuote - 1)));
        rest = ascii::trim(rest.substr(lastQuote + 1));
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
    if (const std::size_t space = statusAndBytes.find(' '); space != npos) {
        status = statusAndBytes.substr(0, space);
        bytesText = statusAndBytes.substr(space + 1);
    }
    m_row.bytes = bytesValue(ascii::trim(bytesText));
    m_row.clientAddress = cut(client, kClientWidth, ClientSlot);
    m_row.userName = cut(user, kUserWidth, UserSlot);
    m_row.method = cut(request.method, kMethodWidth, MethodSlot);
    m_row.url = cut(request.url, kUrlWidth, UrlSlot);
    m_row.parameters = cut(request.parameters, kParametersWidth, ParametersSlot);
    const std::string_view statusText = StatusText(status);
    // The descriptive texts are far below the width, and not ASCII.
    m_row.status = statusText.data() == status.data() ? cut(status, kStatusWidth, StatusSlot) : statusText;
}

std::string_view LogLineParser::utf8Line(std::string_view line)
{
    m_lineIsAscii = ascii::isAscii(line);
    if (m_lineIsAscii || QByteArrayView(line.data(), static_cast<qsizetype>(line.size())).isValidUtf8())
        return line;
    const QByteArray utf8 = fromCp932(QByteArrayView(line.data(), static_cast<qsizetype>(line.size()))).toUtf8();
    m_decoded.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return m_decoded;
}

void LogLineParser::readAccessTime(std::string_view timeText)
{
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
    if (!time.addMinutes(*shift))
        throw LineError("date out of range");
    time.format(m_time);
    m_row.accessTime = std::string_view(m_time, AccessTime::kTextSize);
}

std::string_view LogLineParser::cut(std::string_view value, int width, std::size_t slot)
{
    if (m_lineIsAscii || ascii::isAscii(value))
        return ascii::trimRight(value.substr(0, static_cast<std::size_t>(width)));
    // A character never takes more code page 932 bytes than UTF-8 bytes.
    if (value.size() <= static_cast<std::size_t>(width))
        return ascii::trimRight(value);
    const QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    const QByteArray utf8 = AnsiLeft(text, width).toUtf8();
    std::string &scratch = m_cutScratch[slot];
    scratch.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return scratch;
}

} // namespace quilvo
