#pragma once
// Counts per (row, column) pair of a cross table: an open-addressing table
// with one entry per filled cell.
#include <QtGlobal>
#include <vector>

namespace quilvo {

class CellCounter {
public:
    void add(int row, int column, qint64 count = 1);

    // Calls visit(row, column, count) for every filled cell, in no order.
    template <typename Visit> void forEach(Visit visit) const
    {
        for (const Entry &entry : m_entries) {
            if (entry.key != kEmpty)
                visit(int(entry.key >> 32), int(entry.key & 0xffffffffu), entry.count);
        }
    }

private:
    static constexpr quint64 kEmpty = ~quint64(0);
    struct Entry {
        quint64 key = kEmpty; // row << 32 | column
        qint64 count = 0;
    };

    // Every key bit reaches the low bits (the mixer of SplitMix64).
    static size_t slotOf(quint64 key, size_t mask)
    {
        key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9ull;
        key = (key ^ (key >> 27)) * 0x94D049BB133111EBull;
        return size_t(key ^ (key >> 31)) & mask;
    }
    void grow();

    std::vector<Entry> m_entries = std::vector<Entry>(1024);
    size_t m_used = 0;
    quint64 m_lastKey = kEmpty;
    size_t m_lastSlot = 0;
};

} // namespace quilvo
