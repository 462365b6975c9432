#include "analyzer/logdb/JetLike.h"
#include <QChar>

namespace quilvo {

namespace {

// A byte that is not part of valid UTF-8 becomes a character beyond Unicode,
// so it matches only itself (or a wildcard).
constexpr char32_t strayByteBase = 0x110000;

// Decodes the character at pos and moves pos past it; pos < text.size().
char32_t NextChar(std::string_view text, size_t &pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    }
    bool valid = length != 0 && pos + length <= text.size();
    for (size_t i = 1; valid && i < length; ++i) {
        const auto trail = static_cast<unsigned char>(text[pos + i]);
        valid = (trail & 0xC0) == 0x80;
        c = (c << 6) | (trail & 0x3F);
    }
    valid = valid && c >= smallest && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    pos += valid ? length : 1;
    return valid ? c : strayByteBase + lead;
}

char32_t Fold(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return c < strayByteBase ? QChar::toCaseFolded(c) : c;
}

char32_t Upper(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
    return c < strayByteBase ? QChar::toUpper(c) : c;
}

enum class TokenKind { Star, AnyChar, Digit, List, EmptyText, Literal };

struct Token {
    TokenKind kind = TokenKind::Literal;
    size_t end = 0;        // pattern position after the token
    char32_t folded = 0;   // Literal: the character, case-folded
    std::string_view list; // List: the characters between "[" (or "[!") and "]"
    bool negated = false;  // List: "[!...]"
};

Token MakeToken(TokenKind kind, size_t end)
{
    Token token;
    token.kind = kind;
    token.end = end;
    return token;
}

Token Literal(char32_t c, size_t end)
{
    Token token = MakeToken(TokenKind::Literal, end);
    token.folded = Fold(c);
    return token;
}

Token ReadToken(std::string_view pattern, size_t pos, std::optional<char32_t> escape)
{
    size_t next = pos;
    const char32_t c = NextChar(pattern, next);
    if (escape && c == *escape && next < pattern.size()) {
        const char32_t escaped = NextChar(pattern, next);
        return Literal(escaped, next);
    }
    switch (c) {
    case '*':
        return MakeToken(TokenKind::Star, next);
    case '?':
        return MakeToken(TokenKind::AnyChar, next);
    case '#':
        return MakeToken(TokenKind::Digit, next);
    case '[': {
        // "]" never occurs inside a multi-byte UTF-8 sequence: a byte search is safe.
        const size_t close = pattern.find(']', next);
        if (close == std::string_view::npos)
            break;
        const bool negated = next < close && pattern[next] == '!';
        const size_t first = next + (negated ? 1 : 0);
        if (first == close && !negated)
            return MakeToken(TokenKind::EmptyText, close + 1);
        Token list = MakeToken(TokenKind::List, close + 1);
        list.list = pattern.substr(first, close - first);
        list.negated = negated;
        return list;
    }
    default:
        break;
    }
    return Literal(c, next);
}

bool InRange(char32_t low, char32_t high, char32_t c)
{
    return low <= c && c <= high;
}

// A "-" between two characters makes a range; at either end it is literal.
bool ListMatches(std::string_view list, bool negated, char32_t c)
{
    const char32_t folded = Fold(c);
    const char32_t upper = Upper(c);
    bool found = false;
    size_t pos = 0;
    while (!found && pos < list.size()) {
        const char32_t low = NextChar(list, pos);
        if (pos + 1 < list.size() && list[pos] == '-') {
            ++pos;
            const char32_t high = NextChar(list, pos);
            found = InRange(low, high, c) || InRange(low, high, folded) || InRange(low, high, upper);
        } else {
            found = Fold(low) == folded;
        }
    }
    return found != negated;
}

bool TokenMatches(const Token &token, char32_t c)
{
    switch (token.kind) {
    case TokenKind::AnyChar:
        return true;
    case TokenKind::Digit:
        return c >= '0' && c <= '9';
    case TokenKind::List:
        return ListMatches(token.list, token.negated, c);
    case TokenKind::Literal:
        return Fold(c) == token.folded;
    case TokenKind::Star:
    case TokenKind::EmptyText:
        break;
    }
    return false;
}

bool IsWildcard(char c)
{
    return c == '*' || c == '?' || c == '#' || c == '[';
}

// The common patterns of the views ("192.168.*", "*.gif", "404"): plain
// ASCII with at most one "*" at one end, compared on bytes. Where the compared
// part of text holds other bytes it is left to the general scan, since some
// non-ASCII characters fold to ASCII ones (the Kelvin sign to "k").
std::optional<bool> QuickMatch(std::string_view pattern, std::string_view text)
{
    const bool leadingStar = !pattern.empty() && pattern.front() == '*';
    if (leadingStar)
        pattern.remove_prefix(1);
    const bool trailingStar = !leadingStar && !pattern.empty() && pattern.back() == '*';
    if (trailingStar)
        pattern.remove_suffix(1);
    for (const char c : pattern) {
        if (static_cast<unsigned char>(c) >= 0x80 || IsWildcard(c))
            return std::nullopt;
    }
    if (text.size() < pattern.size())
        return false; // every pattern character needs at least one byte
    std::string_view compared = text;
    if (leadingStar)
        compared = text.substr(text.size() - pattern.size());
    else if (trailingStar)
        compared = text.substr(0, pattern.size());
    bool equal = compared.size() == pattern.size();
    for (size_t i = 0; i < compared.size(); ++i) {
        const auto c = static_cast<unsigned char>(compared[i]);
        if (c >= 0x80)
            return std::nullopt;
        equal = equal && Fold(c) == Fold(static_cast<unsigned char>(pattern[i]));
    }
    return equal;
}

} // namespace

// Greedy scan that remembers only the last "*": on a mismatch that star takes
// one more character and the scan resumes after it. Earlier stars never need
// revisiting, so the cost stays polynomial.
bool JetLikeMatch(std::string_view pattern, std::string_view text, std::optional<char32_t> escape)
{
    if (!escape) {
        if (const std::optional<bool> quick = QuickMatch(pattern, text))
            return *quick;
    }
    constexpr size_t none = std::string_view::npos;
    size_t p = 0;
    size_t t = 0;
    size_t afterStar = none;
    size_t starText = 0;
    for (;;) {
        if (p < pattern.size()) {
            const Token token = ReadToken(pattern, p, escape);
            if (token.kind == TokenKind::Star || token.kind == TokenKind::EmptyText) {
                if (token.kind == TokenKind::Star)
                    afterStar = token.end, starText = t;
                p = token.end;
                continue;
            }
            if (t == text.size())
                return false; // a star can only give less text to what follows it
            size_t next = t;
            if (TokenMatches(token, NextChar(text, next))) {
                p = token.end;
                t = next;
                continue;
            }
        } else if (t == text.size()) {
            return true;
        }
        if (afterStar == none || starText == text.size())
            return false;
        NextChar(text, starText);
        p = afterStar;
        t = starText;
    }
}

std::optional<char32_t> SingleCharacter(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    size_t pos = 0;
    const char32_t c = NextChar(text, pos);
    if (pos != text.size() || c >= strayByteBase)
        return std::nullopt;
    return c;
}

} // namespace quilvo
