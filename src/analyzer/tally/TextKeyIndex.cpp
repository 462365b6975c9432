/*
 * Gives texts that fold to the same key one number, counted from 0 in order of first appearance,
 * and keeps the smallest spelling met for it. An open hash table finds the group, and m_arena
 * holds the folded key followed by the spelling, both of the same length. id takes one text and
 * ids a batch; both end in find, which inserts a missing key. axis then sorts the groups for a
 * cross table.
 */
#include "analyzer/tally/TextKeyIndex.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/NocaseSortKey.h"
#include "analyzer/tally/Utf8Conversion.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

namespace quilvo {

namespace {

// A hash of a folded text, eight bytes at a time.
quint32 HashOf(std::string_view text)
{
    constexpr quint64 kMultiplier = 0x9e3779b97f4a7c15u;
    // The length goes in at the start, so the zero padding of the tail does not by itself make
    // texts of different lengths alike.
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
    // A repeat of the last text, byte for byte, cannot change the group's spelling, so the lookup
    // is skipped.
    if (m_lastId >= 0 && text == m_lastText)
        return m_lastId;
    m_lastText.assign(text);
    m_lastId = lookUp(text);
    return m_lastId;
}

int TextKeyIndex::lookUp(std::string_view text)
{
    const bool mayBeSmallest = NocaseKeyInto(m_buffer, text);
    return find(HashOf(m_buffer), m_buffer, text, mayBeSmallest);
}

void TextKeyIndex::ids(const std::string_view *texts, size_t count, int *out)
{
    m_batchKeys.clear();
    m_batchHashes.resize(count);
    m_batchSmallest.resize(count);
    for (size_t i = 0; i < count; ++i) {
        m_batchSmallest[i] = NocaseKeyInto(m_buffer, texts[i]);
        m_batchHashes[i] = HashOf(m_buffer);
        m_batchKeys.append(m_buffer);
        // Just a hint: an insertion in the last pass may double the table, and find works out the
        // slot anew.
        __builtin_prefetch(&m_slots[m_batchHashes[i] & (m_slots.size() - 1)]);
    }
    // The slots are here by now: fetch the texts they point to.
    for (size_t i = 0; i < count; ++i) {
        const Slot &slot = m_slots[m_batchHashes[i] & (m_slots.size() - 1)];
        if (slot.id >= 0)
            __builtin_prefetch(m_arena.data() + slot.offset);
    }
    size_t keyAt = 0;
    for (size_t i = 0; i < count; ++i) {
        // A key is as long as its text, so the text sizes cut the joined keys apart again: sizes 3
        // and 5 put the keys at 0 and 3.
        const std::string_view key = std::string_view(m_batchKeys).substr(keyAt, texts[i].size());
        keyAt += key.size();
        out[i] = find(m_batchHashes[i], key, texts[i], m_batchSmallest[i] != 0);
    }
}

int TextKeyIndex::find(quint32 hash, std::string_view key, std::string_view text, bool mayBeSmallest)
{
    // The mask needs a power of two as size, which doubling keeps. The probe ends because insert
    // leaves at least half the slots empty.
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot &slot = m_slots[at];
        if (slot.id < 0)
            return insert(hash, key, text);
        // The hash and length only sort out candidates; the bytes decide. A smaller spelling
        // replaces the old one at equal length, so the offsets stay good.
        if (slot.hash == hash && slot.length == key.size() &&
            std::memcmp(m_arena.data() + slot.offset, key.data(), slot.length) == 0) {
            // A text that is its own key is the largest spelling of its
            // group, so the group's spelling stays.
            if (mayBeSmallest && text < spellingBytes(slot.id))
                m_arena.replace(slot.offset + slot.length, slot.length, text);
            return slot.id;
        }
    }
}

// Adds key as a new group spelt text; its slot is found afresh after a growth.
int TextKeyIndex::insert(quint32 hash, std::string_view key, std::string_view text)
{
    const int id = int(m_groups.size());
    m_groups.push_back({m_arena.size(), key.size()});
    m_arena.append(key);
    m_arena.append(text);
    // With 16 slots the ninth group doubles the table to 32. The new group is not in a slot yet,
    // so grow does not move it.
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
    std::vector<std::string_view> spellings(m_groups.size());
    for (size_t i = 0; i < spellings.size(); ++i)
        spellings[i] = spellingBytes(int(i));
    Utf8Conversion headings(spellings);
    std::vector<std::pair<NocaseSortKey, int>> keys;
    keys.reserve(m_groups.size());
    for (size_t i = 0; i < m_groups.size(); ++i)
        keys.emplace_back(NocaseSortKey(folded(int(i))), int(i));
    std::sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<QString> strings = headings.take();
    CrossAxis axis;
    axis.position.resize(keys.size());
    axis.headings.reserve(qsizetype(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        // position leads from group number to rank: with two groups of which group 0 sorts last,
        // it holds 1, 0 and group 1's heading comes first.
        axis.position[size_t(keys[i].second)] = int(i);
        axis.headings.append(std::move(strings[size_t(keys[i].second)]));
    }
    return axis;
}

} // namespace quilvo
