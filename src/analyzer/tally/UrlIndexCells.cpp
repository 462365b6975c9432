#include "analyzer/tally/UrlIndexCells.h"
#include "analyzer/tally/IndexRuns.h"
#include <algorithm>

namespace quilvo {

namespace {

// Counts a group's kept keys into cells in an array by key (keys are row or
// column numbers, so it stays small): a busy URL's hundreds of thousands of
// records are counted without sorting them. Only the distinct keys are
// sorted, and only where the cells must come ascending.
class GroupCounter {
public:
    explicit GroupCounter(CellOrder order) : m_order(order) {}

    void add(qint32 key)
    {
        if (size_t(key) >= m_countOf.size())
            m_countOf.resize(size_t(key) + 1);
        if (m_countOf[size_t(key)]++ == 0)
            m_distinct.push_back(key);
    }

    void close(UrlGroupCells &groups, std::string_view spelling)
    {
        if (m_order == CellOrder::KeysAscending)
            std::sort(m_distinct.begin(), m_distinct.end());
        for (const qint32 key : m_distinct) {
            groups.cells.push_back({key, m_countOf[size_t(key)]});
            m_countOf[size_t(key)] = 0;
        }
        m_distinct.clear();
        groups.cellStart.push_back(groups.cells.size());
        groups.spellings.append(QString::fromUtf8(spelling.data(), qsizetype(spelling.size())));
    }

private:
    CellOrder m_order;
    std::vector<qint32> m_countOf; // by key, zero between groups
    std::vector<qint32> m_distinct; // the open group's keys, first seen first
};

UrlGroupCells CountRuns(const IndexRuns &runs, const RowidKeys &keys, CellOrder order)
{
    UrlGroupCells groups;
    groups.cellStart.push_back(0);
    groups.cells.reserve(runs.entryCount()); // at most a cell per entry: no copies on growth
    GroupCounter counter(order);
    runs.visit([&keys](qint64 rowid) { PrefetchFor(&keys[size_t(rowid)]); },
               [&keys, &counter](qint64 rowid) {
                   const qint32 key = keys[size_t(rowid)];
                   if (key == kNotKept)
                       return false;
                   counter.add(key);
                   return true;
               },
               [&groups, &counter](std::string_view spelling) { counter.close(groups, spelling); });
    return groups;
}

} // namespace

std::vector<UrlGroupCells> CountAlongUrlIndex(TallySource &source, const RowidKeys &keys, CellOrder order)
{
    return VisitIndexInRanges(source, QStringLiteral("対象URL"), {}, qint64(keys.size()),
                              [&keys, order](const IndexRuns &runs, int) { return CountRuns(runs, keys, order); });
}

} // namespace quilvo
