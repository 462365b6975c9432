#include "analyzer/tally/CellCounter.h"
#include <array>

namespace quilvo {

namespace {

// LSD radix sort on key, 11 bits a pass; a pass whose digit is the same in
// every entry (the high bits of small row and column numbers) is skipped.
// other is scratch space.
template <typename T> void RadixSort(std::vector<T> &entries, std::vector<T> &other)
{
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    other.resize(entries.size());
    for (int shift = 0; shift < 64; shift += kBits) {
        std::array<size_t, kBuckets> counts{};
        for (const T &entry : entries)
            ++counts[(entry.key >> shift) & (kBuckets - 1)];
        if (counts[(entries.front().key >> shift) & (kBuckets - 1)] == entries.size())
            continue;
        size_t start = 0;
        for (size_t &count : counts) {
            const size_t n = count;
            count = start;
            start += n;
        }
        for (const T &entry : entries)
            other[counts[(entry.key >> shift) & (kBuckets - 1)]++] = entry;
        entries.swap(other);
    }
}

} // namespace

void CellCounter::flush() const
{
    if (m_buffer.empty())
        return;
    RadixSort(m_buffer, m_scratch);
    std::vector<Entry> &merged = m_scratch;
    merged.clear();
    merged.reserve(m_cells.size() + m_buffer.size());
    const auto append = [&merged](const Entry &entry) {
        if (!merged.empty() && merged.back().key == entry.key)
            merged.back().count += entry.count;
        else
            merged.push_back(entry);
    };
    size_t i = 0;
    size_t j = 0;
    while (i < m_cells.size() || j < m_buffer.size()) {
        if (j == m_buffer.size() || (i < m_cells.size() && m_cells[i].key <= m_buffer[j].key))
            append(m_cells[i++]);
        else
            append(m_buffer[j++]);
    }
    m_cells.swap(merged);
    m_buffer.clear();
}

} // namespace quilvo
