#pragma once
// Numbers 64-bit keys (a server's hashes of a group's text) 0.. in order of
// first appearance: open addressing over a flat array, so that millions of
// cells find their group's number without a string compared or hashed.
#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace quilvo {

class IntegerKeyIndex {
public:
    static constexpr int kNone = -1;

    // The numbers of count keys, a new key taking the next; the slots of all
    // of them are fetched before any is looked at, so that the waits overlap.
    void ids(const quint64 *keys, size_t count, int *out);
    // The number of key, or kNone.
    int find(quint64 key) const;
    int size() const { return int(m_keys.size()); }
    quint64 key(int id) const { return m_keys[size_t(id)]; }

private:
    struct Slot {
        quint64 key = 0;
        int id = kNone;
    };
    size_t slotOf(quint64 key) const { return size_t((key * 0x9e3779b97f4a7c15u) >> m_shift); }
    int insert(size_t at, quint64 key);
    void grow();

    int m_shift = 64 - 10;
    std::vector<Slot> m_slots = std::vector<Slot>(size_t(1) << 10);
    std::vector<quint64> m_keys; // by number
};

} // namespace quilvo
