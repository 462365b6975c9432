/*
 * Sums the cells' records per key and gathers the names' keys, texts and records in separate
 * members, so the two sides can run at once without a lock. Once numberCells, addNames and
 * orderNames are done, take matches the sides by key and leads each cell number through its name
 * and text to a heading's position.
 */
#include "analyzer/tally/KeyedAxis.h"

namespace quilvo {

void KeyedAxis::numberCells(const quint64 *keys, const qint64 *records, size_t count, int *ids)
{
    m_cellKeys.ids(keys, count, ids);
    // New numbers start at zero records; a key seen again adds to its earlier sum.
    m_cellRecords.resize(size_t(m_cellKeys.size()));
    for (size_t i = 0; i < count; ++i)
        m_cellRecords[size_t(ids[i])] += records[i];
}

void KeyedAxis::addNames(const Name *names, size_t count)
{
    m_batchKeys.resize(count);
    m_batchTexts.resize(count);
    m_batchIds.resize(count);
    for (size_t i = 0; i < count; ++i) {
        m_batchKeys[i] = names[i].key;
        m_batchTexts[i] = names[i].spelling;
        m_namesAgree = m_namesAgree && names[i].oneText;
        m_nameRecords.push_back(names[i].records);
    }
    const int before = m_nameKeys.size();
    m_nameKeys.ids(m_batchKeys.data(), count, m_batchIds.data());
    // Fewer new numbers than names means a key came twice, and the lists by name number no longer
    // line up with the keys; take then returns before reading them.
    m_namesAgree = m_namesAgree && size_t(m_nameKeys.size() - before) == count;
    m_texts.ids(m_batchTexts.data(), count, m_batchIds.data());
    m_textIds.insert(m_textIds.end(), m_batchIds.begin(), m_batchIds.end());
}

void KeyedAxis::orderNames()
{
    m_textAxis = m_texts.axis();
    m_texts = TextKeyIndex(); // its texts are headings now
}

std::optional<CrossAxis> KeyedAxis::take()
{
    if (!m_namesAgree || m_cellKeys.size() != m_nameKeys.size())
        return std::nullopt;
    // Every cell key found among as many names: one name each. Each name's
    // text may head one row only.
    std::vector<char> taken(m_textAxis.position.size());
    CrossAxis axis;
    axis.position.resize(size_t(m_cellKeys.size()));
    for (int cell = 0; cell < m_cellKeys.size(); ++cell) {
        const int name = m_nameKeys.find(m_cellKeys.key(cell));
        if (name == IntegerKeyIndex::kNone || m_nameRecords[size_t(name)] != m_cellRecords[size_t(cell)])
            return std::nullopt;
        const auto text = size_t(m_textIds[size_t(name)]);
        if (taken[text])
            return std::nullopt;
        taken[text] = 1;
        axis.position[size_t(cell)] = m_textAxis.position[text];
    }
    // The headings are moved out, so a side yields its axis once.
    axis.headings = std::move(m_textAxis.headings);
    return axis;
}

} // namespace quilvo
