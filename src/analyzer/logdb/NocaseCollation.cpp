#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/SqliteCalls.h"
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quilvo {

namespace {

int FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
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
        if (x != y)
            break;
    }
    for (; i < common; ++i) {
        const int difference = FoldAscii(a[i]) - FoldAscii(b[i]);
        if (difference != 0)
            return difference;
    }
    return length1 - length2;
}

void UseFastNocase(sqlite3 *db)
{
    if (sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, &Compare, nullptr) != SQLITE_OK)
        ThrowSqliteError(db, QStringLiteral("cannot register the NOCASE collation"));
}

} // namespace quilvo
