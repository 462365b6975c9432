/*
 * Measures and cuts text by the bytes it would take in code page 932, while the strings themselves
 * stay UTF-16. Both functions take a short path for pure ASCII, where bytes and UTF-16 units are
 * equal, and otherwise walk the text by code point and add up widths.
 */
#include "common/Cp932.h"
#include "common/General.h"

#include <algorithm>
#include <utility>

namespace quilvo {
namespace {

bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QString withoutTrailingSpaces(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

// Code point at i and the UTF-16 units it takes; a lone surrogate stands for itself.
std::pair<char32_t, qsizetype> codePointAt(const QString &text, qsizetype i)
{
    // Checks the bounds before looking at the second unit, so a high surrogate at the end of the
    // text is returned alone.
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(i + 1)), 2};
    return {c.unicode(), 1};
}

} // namespace

int AnsiLength(const QString &text)
{
    if (isAscii(text))
        return int(text.size());
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto [codePoint, units] = codePointAt(text, i);
        bytes += Cp932Width(codePoint);
        i += units;
    }
    return bytes;
}

QString AnsiLeft(const QString &text, int n)
{
    if (n <= 0)
        return {};
    if (isAscii(text))
        return withoutTrailingSpaces(text.left(n));
    int bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const auto [codePoint, units] = codePointAt(text, end);
        bytes += Cp932Width(codePoint);
        // The test comes before end moves, so a character that doesn't fit is left out whole. With
        // n = 3 and two kanji of 2 bytes each, the sum goes from 2 to 4 and the cut falls after
        // the first.
        if (bytes > n)
            break;
        end += units;
    }
    return withoutTrailingSpaces(text.left(end));
}

} // namespace quilvo
