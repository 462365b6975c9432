#include "analyzer/tally/RowidSet.h"
#include "analyzer/tally/HalvesScan.h"
#include "analyzer/tally/TallyQuery.h"

namespace quilvo {

void RowidSet::unite(const RowidSet &other)
{
    if (other.m_words.size() > m_words.size())
        m_words.resize(other.m_words.size());
    for (size_t i = 0; i < other.m_words.size(); ++i)
        m_words[i] |= other.m_words[i];
}

RowidSet KeptRowids(TallySource &source, const SqlCondition &filter)
{
    auto [rows, upper] = ScanInHalves<RowidSet>(source, filter, &RowidScanSql, [] {
        return [](RowidSet &set, sqlite3_stmt *row) { set.insert(sqlite3_column_int64(row, 0)); };
    });
    rows.unite(upper);
    return std::move(rows);
}

} // namespace quilvo
