#pragma once
// Counts per (row, column) pair of a cross table. Most records of a large
// log fall in a cell of their own, so a hash table of cells costs a cache
// miss per record and grows through gigabytes; instead the pairs are kept
// in a buffer, sorted by a radix sort when it fills and merged into a sorted
// list of cells. Memory follows the filled cells, with a buffer at most as
// large as them (or kMinBuffer).
#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace quilvo {

class CellCounter {
public:
    static constexpr size_t kMinBuffer = size_t(1) << 20;

    void add(int row, int column, qint64 count = 1)
    {
        m_buffer.push_back({(quint64(quint32(row)) << 32) | quint32(column), count});
        if (m_buffer.size() >= std::max(kMinBuffer, m_cells.size()))
            flush();
    }

    // Sorts the cells added so far, as forEach does first: lets another
    // thread do it while the axes are made.
    void sort() const { flush(); }

    // Calls visit(row, column, count) for every filled cell, ordered by row, then column.
    template <typename Visit> void forEach(Visit visit) const
    {
        flush();
        for (const Entry &entry : m_cells)
            visit(int(entry.key >> 32), int(entry.key & 0xffffffffu), entry.count);
    }

private:
    struct Entry {
        quint64 key; // row << 32 | column
        qint64 count;
    };

    void flush() const; // sorts the buffer into m_cells

    // Logically const: forEach flushes first. The three vectors keep their
    // memory from flush to flush: fresh pages of a new vector cost more
    // than the sort.
    mutable std::vector<Entry> m_buffer;
    mutable std::vector<Entry> m_cells; // by key, one entry per key
    mutable std::vector<Entry> m_scratch;
};

} // namespace quilvo
