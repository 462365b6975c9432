/*
 * Walks a Jet pattern once and writes a piece of regular expression for each item: wildcards
 * become fixed classes, while plain characters and bracket lists become sets of code points. Such
 * a set is gathered as loose ranges widened by letter case, normalized, complemented for a negated
 * list, stripped of A-Z and then printed. The complement relies on the sorted, disjoint ranges of
 * the step before it. The widening scans a table of case-changing characters built once, at first
 * use.
 */
#include "analyzer/store/JetRegex.h"
#include <QChar>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace quilvo {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

using Range = std::pair<char32_t, char32_t>;
using CharSet = std::vector<Range>; // sorted, disjoint, not adjacent

// As JetLike folds and upper-cases: ASCII by hand, the rest by Qt.
char32_t Fold(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

char32_t Upper(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
    return QChar::toUpper(c);
}

// The characters that folding or upper-casing changes: outside them a
// character matches a list item only as itself.
const std::vector<char32_t> &CaseChangingCharacters()
{
    // This tries over a million code points, so the result is kept in a static; C++ runs its
    // initializer once even when several threads arrive together.
    static const std::vector<char32_t> characters = [] {
        std::vector<char32_t> found;
        for (char32_t c = 0; c <= kLastCodePoint; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            if (Fold(c) != c || Upper(c) != c)
                found.push_back(c);
        }
        return found;
    }();
    return characters;
}

// Sorting by start lets one pass compare each range with the last merged one only. The + 1 joins
// neighbours too: a-c and d-f become a-f.
CharSet Normalized(std::vector<Range> ranges)
{
    std::sort(ranges.begin(), ranges.end());
    CharSet merged;
    for (const Range &range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    return merged;
}

CharSet Complement(const CharSet &set)
{
    CharSet result;
    char32_t next = 0;
    for (const Range &range : set) {
        if (range.first > next)
            result.push_back({next, range.first - 1});
        // A last range ending at 10FFFF leaves next at 110000, past the test after the loop, so no
        // tail is added.
        next = range.second + 1;
    }
    if (next <= kLastCodePoint)
        result.push_back({next, kLastCodePoint});
    return result;
}

// Every character whose fold equals c's.
void AddFoldGroup(std::vector<Range> &ranges, char32_t c)
{
    // 'k' gathers 'K' and also the Kelvin sign U+212A, which folds to 'k' as well.
    const char32_t folded = Fold(c);
    ranges.push_back({c, c});
    if (Fold(folded) == folded)
        ranges.push_back({folded, folded});
    for (const char32_t other : CaseChangingCharacters()) {
        if (Fold(other) == folded)
            ranges.push_back({other, other});
    }
}

// A range item of a list takes c when c, its fold or its upper case lies in it.
void AddListRange(std::vector<Range> &ranges, char32_t low, char32_t high)
{
    // A reversed range such as z-a takes nothing: alone in a list it leaves the set empty, and the
    // negated list then takes any character.
    if (low > high)
        return;
    ranges.push_back({low, high});
    const auto inside = [low, high](char32_t c) { return low <= c && c <= high; };
    // For A-C, 'b' gets in through its upper case 'B'; once the capitals are dropped, a-c remains.
    for (const char32_t other : CaseChangingCharacters()) {
        if (inside(Fold(other)) || inside(Upper(other)))
            ranges.push_back({other, other});
    }
}

// lower() leaves no A-Z in the text: they need no place in a class.
CharSet WithoutAsciiCapitals(const CharSet &set)
{
    std::vector<Range> kept;
    for (const Range &range : set) {
        if (range.second < 'A' || range.first > 'Z') {
            kept.push_back(range);
            continue;
        }
        // A range across the capitals splits in two: 0-z (30-7A) leaves 30-40 and 5B-7A.
        if (range.first < 'A')
            kept.push_back({range.first, 'A' - 1});
        if (range.second > 'Z')
            kept.push_back({'Z' + 1, range.second});
    }
    return Normalized(kept);
}

std::string CodePointEscape(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "\\x{%X}", static_cast<unsigned>(c));
    return text;
}

std::string LiteralCharacter(char32_t c)
{
    static const std::string_view special = "\\^$.|?*+()[]{}";
    if (c < 0x20 || c == 0x7F)
        return CodePointEscape(c);
    if (c < 0x80) {
        const char ascii = char(c);
        return special.find(ascii) != std::string_view::npos ? std::string{'\\', ascii} : std::string(1, ascii);
    }
    const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

std::string SetExpression(const CharSet &set)
{
    if (set.size() == 1 && set.front().first == set.front().second)
        return LiteralCharacter(set.front().first);
    if (set.empty())
        return "[^\\x{0}-\\x{10FFFF}]"; // no character at all
    std::string out = "[";
    for (const Range &range : set) {
        out += CodePointEscape(range.first);
        if (range.second != range.first)
            out += '-' + CodePointEscape(range.second);
    }
    return out + ']';
}

// Spelled as a class because '.' may leave out line breaks, depending on the engine's options.
const std::string kAnyCharacter = "[\\x{0}-\\x{10FFFF}]";

// The list between "[" (or "[!") and "]", as JetLike's ListMatches reads it.
std::string ListExpression(const std::u32string &list, bool negated)
{
    std::vector<Range> ranges;
    size_t pos = 0;
    while (pos < list.size()) {
        const char32_t low = list[pos++];
        // A '-' makes a range only between two characters: 'a-' is two single characters, and in
        // 'a-c-e' the second '-' stands for itself.
        if (pos + 1 < list.size() && list[pos] == '-') {
            const char32_t high = list[pos + 1];
            pos += 2;
            AddListRange(ranges, low, high);
        } else {
            AddFoldGroup(ranges, low);
        }
    }
    const CharSet set = Normalized(ranges);
    return SetExpression(WithoutAsciiCapitals(negated ? Complement(set) : set));
}

} // namespace

std::string JetPatternRegex(const QString &pattern)
{
    // The pattern as SQLite receives it: the UTF-8 of the text, read back.
    const std::u32string p = QString::fromUtf8(pattern.toUtf8()).toStdU32String();
    std::string out = "^";
    size_t pos = 0;
    while (pos < p.size()) {
        const char32_t c = p[pos++];
        if (c == '*') {
            out += kAnyCharacter + '*';
        } else if (c == '?') {
            out += kAnyCharacter;
        } else if (c == '#') {
            out += "[0-9]";
        } else if (const size_t close = c == '[' ? p.find(U']', pos) : std::u32string::npos;
                   close != std::u32string::npos) {
            // A '[' with no later ']' does not get here and counts as a plain character. The first
            // ']' closes the list, so '[]a]' is the empty list followed by 'a]'.
            const bool negated = pos < close && p[pos] == '!';
            const size_t first = pos + (negated ? 1 : 0);
            // '[!]' excludes nothing and so takes any one character.
            if (first < close || negated)
                out += ListExpression(p.substr(first, close - first), negated);
            pos = close + 1; // "[]" is the empty text
        } else {
            std::vector<Range> group;
            AddFoldGroup(group, c);
            out += SetExpression(WithoutAsciiCapitals(Normalized(group)));
        }
    }
    return out + '$';
}

} // namespace quilvo
