#include "analyzer/tally/TextKeyIndex.h"
#include "analyzer/logdb/NocaseCollation.h"
#include <algorithm>
#include <cstring>

namespace quilvo {

namespace {

// A hash of a folded text, eight bytes at a time.
quint32 HashOf(std::string_view text)
{
    constexpr quint64 kMultiplier = 0x9e3779b97f4a7c15u;
    quint64 hash = text.size() * kMultiplier;
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        quint64 word;
        std::memcpy(&word, text.data() + at, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    quint64 tail = 0;
    std::memcpy(&tail, text.data() + at, text.size() - at);
    hash = (hash ^ tail) * kMultiplier;
    hash ^= hash >> 32;
    return quint32(hash);
}

} // namespace

std::string_view TextKeyIndex::folded(int id) const
{
    const Group &group = m_groups[size_t(id)];
    return std::string_view(m_arena).substr(group.offset, group.length);
}

std::string_view TextKeyIndex::spellingBytes(int id) const
{
    const Group &group = m_groups[size_t(id)];
    return std::string_view(m_arena).substr(group.offset + group.length, group.length);
}

int TextKeyIndex::id(std::string_view text)
{
    if (m_lastId >= 0 && text == m_lastText)
        return m_lastId;
    m_lastText.assign(text);
    m_lastId = lookUp(text);
    return m_lastId;
}

int TextKeyIndex::lookUp(std::string_view text)
{
    const bool mayBeSmallest = NocaseKeyInto(m_buffer, text);
    const quint32 hash = HashOf(m_buffer);
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot &slot = m_slots[at];
        if (slot.id < 0)
            return insert(hash, text);
        if (slot.hash == hash && slot.length == m_buffer.size() &&
            std::memcmp(m_arena.data() + slot.offset, m_buffer.data(), slot.length) == 0) {
            // A text that is its own key is the largest spelling of its
            // group, so the group's spelling stays.
            if (mayBeSmallest && text < spellingBytes(slot.id))
                m_arena.replace(slot.offset + slot.length, slot.length, text);
            return slot.id;
        }
    }
}

// Adds m_buffer as a new group spelt text; its slot is found afresh after a growth.
int TextKeyIndex::insert(quint32 hash, std::string_view text)
{
    const int id = int(m_groups.size());
    m_groups.push_back({m_arena.size(), m_buffer.size()});
    m_arena.append(m_buffer);
    m_arena.append(text);
    if (m_groups.size() * 2 > m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    while (m_slots[at].id >= 0)
        at = (at + 1) & mask;
    m_slots[at] = {hash, id, m_groups.back().offset, m_groups.back().length};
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
    // The first folded bytes as a number decide most comparisons.
    struct Key {
        quint64 prefix;
        int id;
    };
    std::vector<Key> keys(m_groups.size());
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = {NocaseKeyPrefix(folded(int(i))), int(i)};
    std::sort(keys.begin(), keys.end(), [this](const Key &a, const Key &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return folded(a.id) < folded(b.id);
    });
    CrossAxis axis;
    axis.position.resize(keys.size());
    axis.headings.reserve(qsizetype(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        axis.position[size_t(keys[i].id)] = int(i);
        const std::string_view spelling = spellingBytes(keys[i].id);
        axis.headings.append(QString::fromUtf8(spelling.data(), qsizetype(spelling.size())));
    }
    return axis;
}

} // namespace quilvo
