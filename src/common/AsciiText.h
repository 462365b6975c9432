#pragma once
// Byte-level text helpers of the line parser: ASCII tests, space trimming and
// case-insensitive search without allocation. Spaces are 0x20 only, as in the
// log format; tabs are ordinary characters.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quilvo::ascii {

inline bool isAscii(std::string_view s)
{
    const char *p = s.data();
    std::size_t n = s.size();
    std::uint64_t bits = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        bits |= word;
    }
    for (; n > 0; ++p, --n)
        bits |= static_cast<unsigned char>(*p);
    return (bits & 0x8080808080808080ULL) == 0;
}

inline std::string_view trimRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

inline std::string_view trim(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return trimRight(s);
}

inline char toLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when text contains lowerNeedle (already lower-cased), ASCII letters
// compared without regard to case.
inline bool containsNoCase(std::string_view text, std::string_view lowerNeedle)
{
    const std::size_t n = lowerNeedle.size();
    if (n == 0)
        return true;
    if (n > text.size())
        return false;
    const char first = lowerNeedle.front();
    const bool firstIsLetter = first >= 'a' && first <= 'z';
    const char *const last = text.data() + (text.size() - n);
    for (const char *p = text.data(); p <= last; ++p) {
        if (!firstIsLetter) {
            // Extensions start with ".": jump from dot to dot.
            p = static_cast<const char *>(std::memchr(p, first, static_cast<std::size_t>(last - p) + 1));
            if (p == nullptr)
                return false;
        } else if (toLower(*p) != first) {
            continue;
        }
        std::size_t k = 1;
        while (k < n && toLower(p[k]) == lowerNeedle[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

} // namespace quilvo::ascii
