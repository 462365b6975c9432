#pragma once
// A text's place in NOCASE order with its first 24 folded bytes as three
// numbers: a sort of many texts that share no long beginnings then compares
// numbers, and texts only where those are equal.
#include "analyzer/logdb/NocaseCollation.h"
#include <QtGlobal>
#include <array>
#include <string_view>

namespace quilvo {

struct NocaseSortKey {
    std::array<quint64, 3> prefix; // the key's bytes as NocaseKeyInto makes them, zeros past its end
    std::string_view text;         // the text itself, whose bytes it does not copy

    explicit NocaseSortKey(std::string_view text);
    bool operator<(const NocaseSortKey &other) const
    {
        // Word by word: std::array's own comparison calls memcmp.
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (prefix[i] != other.prefix[i])
                return prefix[i] < other.prefix[i];
        }
        return CompareNocase(int(text.size()), text.data(), int(other.text.size()), other.text.data()) < 0;
    }
};

} // namespace quilvo
