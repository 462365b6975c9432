#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/SqliteCalls.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstddef>

namespace quilvo {

namespace {

// Bytes of 1, and their top bits: a word w holds a zero byte exactly when
// (w - kLowBytes) & ~w & kHighBits is not zero.
constexpr std::uint64_t kLowBytes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

int FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// NocaseKeyInto for a text that holds a NUL.
bool NulKeyInto(std::string &key, std::string_view text)
{
    key.assign(text);
    for (size_t i = 0; i < key.size(); ++i) {
        char &c = key[i];
        if (c == 0) {
            // What follows a NUL never counts; the length still does.
            std::fill(key.begin() + std::ptrdiff_t(i), key.end(), '\0');
            break;
        }
        c = char(FoldAscii(static_cast<unsigned char>(c)));
    }
    return true;
}

int Compare(void *, int length1, const void *text1, int length2, const void *text2)
{
    return CompareNocase(length1, text1, length2, text2);
}

} // namespace

int CompareNocase(int length1, const void *text1, int length2, const void *text2)
{
    const auto *a = static_cast<const unsigned char *>(text1);
    const auto *b = static_cast<const unsigned char *>(text2);
    const int common = std::min(length1, length2);
    int i = 0;
    for (; i + 8 <= common; i += 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        // A NUL ends the comparison: its run is compared byte by byte.
        if (x != y || ((x - kLowBytes) & ~x & kHighBits) != 0)
            break;
    }
    for (; i < common; ++i) {
        // SQLite stops at a NUL of the first text: equal so far if the second
        // holds one there too, and the lengths decide.
        if (a[i] == 0)
            return b[i] == 0 ? length1 - length2 : -FoldAscii(b[i]);
        const int difference = FoldAscii(a[i]) - FoldAscii(b[i]);
        if (difference != 0)
            return difference;
    }
    return length1 - length2;
}

bool NocaseKeyInto(std::string &key, std::string_view text)
{
    if (!text.empty() && std::memchr(text.data(), 0, text.size()) != nullptr)
        return NulKeyInto(key, text);
    // Eight bytes at a time: the capitals among them found and made small at once.
    key.resize(text.size());
    std::uint64_t capitals = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t heptets = word & ~kHighBits;
        const std::uint64_t atLeastA = heptets + 0x3f * kLowBytes; // top bit set from 'A' (0x41) on
        const std::uint64_t pastZ = heptets + 0x25 * kLowBytes;    // top bit set from '[' (0x5b) on
        const std::uint64_t capital = atLeastA & ~pastZ & ~word & kHighBits;
        capitals |= capital;
        word |= capital >> 2; // 0x80 >> 2 is the 0x20 between a capital and its small letter
        std::memcpy(key.data() + i, &word, 8);
    }
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        capitals |= (c >= 'A' && c <= 'Z') ? 1 : 0;
        key[i] = char(FoldAscii(c));
    }
    return capitals != 0;
}

void UseFastNocase(sqlite3 *db)
{
    if (sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, &Compare, nullptr) != SQLITE_OK)
        ThrowSqliteError(db, QStringLiteral("cannot register the NOCASE collation"));
}

} // namespace quilvo
