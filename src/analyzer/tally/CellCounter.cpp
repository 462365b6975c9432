#include "analyzer/tally/CellCounter.h"

namespace quilvo {

void CellCounter::add(int row, int column, qint64 count)
{
    const quint64 key = (quint64(quint32(row)) << 32) | quint32(column);
    if (key == m_lastKey) {
        m_entries[m_lastSlot].count += count;
        return;
    }
    const size_t mask = m_entries.size() - 1;
    size_t at = slotOf(key, mask);
    while (m_entries[at].key != key && m_entries[at].key != kEmpty)
        at = (at + 1) & mask;
    if (m_entries[at].key == kEmpty) {
        if ((m_used + 1) * 2 > m_entries.size()) {
            grow();
            m_lastKey = kEmpty;
            add(row, column, count);
            return;
        }
        m_entries[at].key = key;
        ++m_used;
    }
    m_entries[at].count += count;
    m_lastKey = key;
    m_lastSlot = at;
}

void CellCounter::grow()
{
    std::vector<Entry> entries(m_entries.size() * 2);
    const size_t mask = entries.size() - 1;
    for (const Entry &entry : m_entries) {
        if (entry.key == kEmpty)
            continue;
        size_t at = slotOf(entry.key, mask);
        while (entries[at].key != kEmpty)
            at = (at + 1) & mask;
        entries[at] = entry;
    }
    m_entries = std::move(entries);
}

} // namespace quilvo
