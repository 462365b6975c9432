#include "analyzer/tally/TextKeyIndex.h"
#include "analyzer/logdb/NocaseCollation.h"
#include <algorithm>
#include <functional>

namespace quilvo {

std::string_view TextKeyIndex::folded(int id) const
{
    const Span &span = m_spans[size_t(id)];
    return std::string_view(m_arena).substr(span.offset, span.length);
}

int TextKeyIndex::id(std::string_view text)
{
    if (m_lastId >= 0 && text == m_lastText)
        return m_lastId;
    const bool mayBeSmallest = NocaseKeyInto(m_buffer, text);
    const auto hash = quint32(std::hash<std::string_view>{}(m_buffer));
    const size_t mask = m_slots.size() - 1;
    int result = -1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot &slot = m_slots[at];
        if (slot.id < 0) {
            result = insert(hash);
            m_spellings.emplace_back(text);
            break;
        }
        if (slot.hash == hash && slot.length == m_buffer.size() &&
            std::string_view(m_arena).substr(slot.offset, slot.length) == m_buffer) {
            result = slot.id;
            // A text that is its own key is the largest spelling of its
            // group, so the group's spelling stays.
            std::string &spelling = m_spellings[size_t(result)];
            if (mayBeSmallest && text < std::string_view(spelling))
                spelling.assign(text);
            break;
        }
    }
    m_lastText.assign(text);
    m_lastId = result;
    return result;
}

// Adds m_buffer as a new group; its slot is found afresh after a growth.
int TextKeyIndex::insert(quint32 hash)
{
    const int id = int(m_spans.size());
    m_spans.push_back({m_arena.size(), m_buffer.size()});
    m_arena.append(m_buffer);
    if ((m_spans.size()) * 2 > m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    while (m_slots[at].id >= 0)
        at = (at + 1) & mask;
    m_slots[at] = {hash, id, m_spans.back().offset, m_spans.back().length};
    return id;
}

void TextKeyIndex::grow()
{
    std::vector<Slot> table(m_slots.size() * 2);
    const size_t mask = table.size() - 1;
    for (const Slot &slot : m_slots) {
        if (slot.id < 0)
            continue;
        size_t at = slot.hash & mask;
        while (table[at].id >= 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    m_slots = std::move(table);
}

CrossAxis TextKeyIndex::axis() const
{
    std::vector<std::pair<std::string_view, int>> keys(m_spans.size());
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = {folded(int(i)), int(i)};
    std::sort(keys.begin(), keys.end());
    CrossAxis axis;
    axis.position.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        axis.position[size_t(keys[i].second)] = int(i);
        axis.headings.append(QString::fromUtf8(m_spellings[size_t(keys[i].second)]));
    }
    return axis;
}

} // namespace quilvo
