/*
 * Converts text to and from code page 932 and tells how many bytes a character takes there. The
 * character tests rest on a table over the BMP code units, built on first use by sending each
 * non-ASCII one through the encoder and decoder and keeping those that come back unchanged.
 * toCp932 filters its text through that table before encoding, while DecodeLogText tries UTF-8
 * first and falls back to fromCp932.
 */
#include "common/Cp932.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstdint>

namespace quilvo {
namespace {

constexpr const char *kCodecName = "CP932";

// Conversion objects hold ICU state: one set per thread.
QStringEncoder &encoder()
{
    // Stateless, so an incomplete sequence at the end of one call cannot leak into the next one on
    // this thread.
    thread_local QStringEncoder instance(kCodecName, QStringConverter::Flag::Stateless);
    return instance;
}

QStringDecoder &decoder()
{
    thread_local QStringDecoder instance(kCodecName, QStringConverter::Flag::Stateless);
    return instance;
}

// Width of each BMP code unit: 1 or 2 bytes, 0 when it does not round-trip.
using WidthTable = std::array<std::uint8_t, 0x10000>;

WidthTable buildWidthTable()
{
    WidthTable table{};
    for (char16_t c = 0; c < 0x80; ++c)
        table[c] = 1;
    for (std::uint32_t c = 0x80; c < 0x10000; ++c) {
        const QChar ch{char16_t(c)};
        // Half of a surrogate pair is no character by itself; its width stays 0, which means "not
        // in the code page".
        if (ch.isSurrogate())
            continue;
        const QByteArray bytes = encoder().encode(QStringView(&ch, 1));
        const QString back = decoder().decode(bytes);
        if (back.size() == 1 && back.at(0) == ch)
            table[c] = std::uint8_t(bytes.size());
    }
    return table;
}

const WidthTable &widthTable()
{
    static const WidthTable table = buildWidthTable();
    return table;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return (static_cast<unsigned char>(b) & 0x80) == 0; });
}

} // namespace

bool IsCp932Char(char32_t codePoint)
{
    return codePoint < 0x80 || (codePoint < 0x10000 && widthTable()[codePoint] != 0);
}

int Cp932Width(char32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    return codePoint < 0x10000 && widthTable()[codePoint] == 1 ? 1 : 2;
}

QByteArray toCp932(QStringView text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    QString mapped;
    mapped.reserve(text.size());
    // Going through UCS-4 makes a surrogate pair one code point, so a character outside the BMP
    // gives one "?" and not two.
    for (char32_t codePoint : text.toUcs4())
        mapped += IsCp932Char(codePoint) ? QChar(char16_t(codePoint)) : QLatin1Char('?');
    return encoder().encode(mapped);
}

QString fromCp932(QByteArrayView bytes)
{
    return decoder().decode(bytes);
}

QString DecodeLogText(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // A fresh decoder for each call, so hasError speaks of these bytes alone.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp932(bytes) : text;
}

} // namespace quilvo
