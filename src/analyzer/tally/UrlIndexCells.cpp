#include "analyzer/tally/UrlIndexCells.h"
#include "analyzer/tally/IndexRuns.h"
#include <algorithm>

namespace quilvo {

namespace {

// Ends a group: its kept entries' keys counted, the group shown by spelling.
void CloseGroup(UrlGroupCells &groups, std::vector<qint32> &keys, std::string_view spelling)
{
    std::sort(keys.begin(), keys.end());
    for (const qint32 key : keys) {
        if (groups.cells.size() > groups.cellStart.back() && groups.cells.back().key == key)
            ++groups.cells.back().count;
        else
            groups.cells.push_back({key, 1});
    }
    groups.cellStart.push_back(groups.cells.size());
    groups.spellings.append(QString::fromUtf8(spelling.data(), qsizetype(spelling.size())));
    keys.clear();
}

UrlGroupCells CountRuns(const IndexRuns &runs, const RowidKeys &keys)
{
    UrlGroupCells groups;
    groups.cellStart.push_back(0);
    groups.cells.reserve(runs.entryCount()); // at most a cell per entry: no copies on growth
    std::vector<qint32> groupKeys;           // the open group's kept keys
    runs.visit([&keys](qint64 rowid) { PrefetchFor(&keys[size_t(rowid)]); },
               [&keys, &groupKeys](qint64 rowid) {
                   const qint32 key = keys[size_t(rowid)];
                   if (key == kNotKept)
                       return false;
                   groupKeys.push_back(key);
                   return true;
               },
               [&groups, &groupKeys](std::string_view spelling) { CloseGroup(groups, groupKeys, spelling); });
    return groups;
}

} // namespace

UrlGroupCells CountAlongUrlIndex(TallySource &source, const RowidKeys &keys)
{
    auto [lower, upper] = VisitIndexInTwoRanges(source, QStringLiteral("対象URL"), qint64(keys.size()),
                                                [&keys](const IndexRuns &runs, bool) { return CountRuns(runs, keys); });
    const size_t base = lower.cells.size();
    lower.spellings += upper.spellings;
    lower.cells.insert(lower.cells.end(), upper.cells.begin(), upper.cells.end());
    for (size_t i = 1; i < upper.cellStart.size(); ++i)
        lower.cellStart.push_back(upper.cellStart[i] + base);
    return std::move(lower);
}

} // namespace quilvo
