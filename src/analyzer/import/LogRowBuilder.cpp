#include "analyzer/import/LogRowBuilder.h"
#include "analyzer/import/AccessTime.h"
#include "analyzer/import/LogLineParser.h"
#include "analyzer/import/StatusText.h"
#include "common/AsciiText.h"
#include "common/Cp932.h"
#include "common/General.h"
#include <QByteArrayView>
#include <limits>

namespace quilvo {

namespace {

// Column widths in code page 932 bytes.
constexpr int kClientWidth = 255;
constexpr int kUserWidth = 255;
constexpr int kMethodWidth = 50;
constexpr int kUrlWidth = 255;
constexpr int kParametersWidth = 255;
constexpr int kStatusWidth = 128;

// Indexes m_cutScratch, whose size must grow with any slot added here.
enum Slot : std::size_t { ClientSlot, UserSlot, MethodSlot, UrlSlot, ParametersSlot, StatusSlot };

// A sign and digits give their value; any other text gives 0. Throws when the
// number does not fit a 64-bit signed integer (a download of many gigabytes
// is an ordinary request).
qint64 bytesValue(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return 0;
    // Counted towards the negative end, which reaches one further.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    bool tooLarge = false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        const int digit = c - '0';
        if (tooLarge || value < (lowest + digit) / 10)
            tooLarge = true;
        else
            value = value * 10 - digit;
    }
    if (tooLarge || (!negative && value == lowest))
        throw LineError("bytes out of range");
    return negative ? value : -value;
}

} // namespace

std::string_view LogRowBuilder::decode(std::string_view line)
{
    m_lineIsAscii = ascii::isAscii(line);
    if (m_lineIsAscii || QByteArrayView(line.data(), static_cast<qsizetype>(line.size())).isValidUtf8())
        return line;
    const QByteArray utf8 = fromCp932(QByteArrayView(line.data(), static_cast<qsizetype>(line.size()))).toUtf8();
    // The member keeps the text alive after the local utf8 is gone.
    m_decoded.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return m_decoded;
}

void LogRowBuilder::setAccessTime(const AccessTime &time)
{
    time.format(m_time);
    m_row.accessTime = std::string_view(m_time, AccessTime::kTextSize);
}

void LogRowBuilder::store(const Texts &texts)
{
    // Done first, so when the number does not fit, no text of the row has changed yet.
    m_row.bytes = bytesValue(texts.bytes);
    m_row.clientAddress = cut(texts.client, kClientWidth, ClientSlot);
    m_row.userName = cut(texts.user, kUserWidth, UserSlot);
    m_row.method = cut(texts.method, kMethodWidth, MethodSlot);
    m_row.url = cut(texts.url, kUrlWidth, UrlSlot);
    m_row.parameters = cut(texts.parameters, kParametersWidth, ParametersSlot);
    // StatusText is taken to have found no replacement when it returns a view of the same
    // characters, hence the comparison of pointers and not of text.
    const std::string_view statusText = StatusText(texts.status);
    // The descriptive texts are far below the width, and not ASCII.
    m_row.status = statusText.data() == texts.status.data() ? cut(texts.status, kStatusWidth, StatusSlot) : statusText;
}

std::string_view LogRowBuilder::cut(std::string_view value, int width, std::size_t slot)
{
    // ASCII takes one byte per character in both encodings, so a plain cut by bytes is exact.
    if (m_lineIsAscii || ascii::isAscii(value))
        return ascii::trimRight(value.substr(0, static_cast<std::size_t>(width)));
    // A character never takes more code page 932 bytes than UTF-8 bytes.
    if (value.size() <= static_cast<std::size_t>(width))
        return ascii::trimRight(value);
    // Too long in UTF-8 may still fit: 100 kanji of 3 bytes are 300 bytes here but 200 in code
    // page 932, below a width of 255.
    const QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    const QByteArray utf8 = AnsiLeft(text, width).toUtf8();
    // One buffer per column, so cutting the next column does not overwrite a view already in the
    // row.
    std::string &scratch = m_cutScratch[slot];
    scratch.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return scratch;
}

} // namespace quilvo
