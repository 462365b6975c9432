#pragma once
// The rowids of a filter's records, a bit each: an eighth of a megabyte per
// million rows.
#include "analyzer/logdb/SqlCondition.h"
#include <QtGlobal>
#include <vector>

namespace quilvo {

class TallySource;

class RowidSet {
public:
    void insert(qint64 rowid)
    {
        const auto word = size_t(rowid) / 64;
        if (word >= m_words.size())
            m_words.resize(word + 1);
        m_words[word] |= quint64(1) << (rowid % 64);
    }
    bool contains(qint64 rowid) const
    {
        const auto word = size_t(rowid) / 64;
        return word < m_words.size() && (m_words[word] >> (rowid % 64) & 1) != 0;
    }
    void unite(const RowidSet &other);
    void intersect(const RowidSet &other);

private:
    std::vector<quint64> m_words;
};

// The rowids of filter's records, read in parts two at a time: along the
// address index for a filter on the client address only, else from the
// table; for an AND of a filter on the address and another one, those that
// both keep. Throws StepError.
RowidSet KeptRowids(TallySource &source, const SqlCondition &filter);

// Whether KeptRowids(filter) gathers the rowids along the address index,
// for all of filter or one side of its AND. Throws StepError.
bool GathersAlongAddressIndex(TallySource &source, const SqlCondition &filter);

} // namespace quilvo
