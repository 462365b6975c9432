/*
 * Finds a key by linear probing from its hashed slot, which holds the key and its number, while a
 * list by number gives the key back. The table stays at most half full, so each probe ends at the
 * key or an empty slot.
 */
#include "analyzer/tally/IntegerKeyIndex.h"

namespace quilvo {

void IntegerKeyIndex::ids(const quint64 *keys, size_t count, int *out)
{
    for (size_t i = 0; i < count; ++i)
        __builtin_prefetch(&m_slots[slotOf(keys[i])]);
    for (size_t i = 0; i < count; ++i) {
        // Taken anew for each key, since an insert may have doubled the table.
        const size_t mask = m_slots.size() - 1;
        size_t at = slotOf(keys[i]);
        while (m_slots[at].id != kNone && m_slots[at].key != keys[i])
            at = (at + 1) & mask;
        out[i] = m_slots[at].id != kNone ? m_slots[at].id : insert(at, keys[i]);
    }
}

int IntegerKeyIndex::find(quint64 key) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t at = slotOf(key);; at = (at + 1) & mask) {
        if (m_slots[at].id == kNone)
            return kNone;
        if (m_slots[at].key == key)
            return m_slots[at].id;
    }
}

// Adds key in the empty slot at; the table grows past half full.
int IntegerKeyIndex::insert(size_t at, quint64 key)
{
    const int id = int(m_keys.size());
    m_keys.push_back(key);
    m_slots[at] = {key, id};
    if (m_keys.size() * 2 > m_slots.size())
        grow();
    return id;
}

void IntegerKeyIndex::grow()
{
    std::vector<Slot> table(m_slots.size() * 2);
    // Shifting one bit less doubles slotOf's range, so it precedes the rehash: the 513th key takes
    // 1024 slots to 2048, the shift 54 to 53.
    --m_shift;
    const size_t mask = table.size() - 1;
    for (const Slot &slot : m_slots) {
        if (slot.id == kNone)
            continue;
        size_t at = slotOf(slot.key);
        while (table[at].id != kNone)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    m_slots = std::move(table);
}

} // namespace quilvo
