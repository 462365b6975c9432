#include "analyzer/logdb/NocaseSortKey.h"

namespace quilvo {

NocaseSortKey::NocaseSortKey(std::string_view text) : text(text)
{
    // Past a NUL only the length counts: its bytes are zeros in the key.
    bool afterNul = false;
    size_t at = 0;
    for (quint64 &word : prefix) {
        word = 0;
        for (int i = 0; i < 8; ++i, ++at) {
            const auto c = at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
            afterNul = afterNul || c == 0;
            const unsigned folded = (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
            word = (word << 8) | (afterNul ? 0u : folded);
        }
    }
}

} // namespace quilvo
