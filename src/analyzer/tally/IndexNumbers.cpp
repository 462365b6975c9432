/*
 * Numbers records by group in two passes. The index is walked in ranges on two connections, each
 * writing to keys a number counted from 0 within its range, tagged with the range; once every
 * range is done, the headings are joined in range order and each tagged key becomes its final row.
 */
#include "analyzer/tally/IndexNumbers.h"
#include "analyzer/tally/IndexRuns.h"
#include "analyzer/tally/RowidSet.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/ValueFilter.h"
#include <optional>

namespace quilvo {

namespace {

// A key holds its range in these bits until every range's groups are counted.
constexpr int kRangeShift = 27;
static_assert(kPartsInTurn <= 8, "three bits for the range");

} // namespace

QStringList NumberAlongIndex(TallySource &source, const QString &column, const SqlCondition &filter, RowidKeys &keys)
{
    const bool onIndex =
        filter.isEmpty() || ClientFilterColumn(filter) == column || source.indexCovers(column, filter);
    std::optional<RowidSet> keptRows;
    // The walk tests a kept rowid only by a lookup in this set, so the set is complete before the
    // ranges start and is only read by them.
    if (!onIndex)
        keptRows = KeptRowids(source, filter);
    const RowidSet *kept = keptRows ? &*keptRows : nullptr;
    const std::vector<QStringList> ranges = VisitIndexInRanges(
        source, column, onIndex ? filter : SqlCondition{}, qint64(keys.size()),
        [kept, &keys](const IndexRuns &runs, int range) {
            QStringList spellings;
            const qint32 tag = qint32(range) << kRangeShift;
            runs.visit([&keys](qint64 rowid) { PrefetchFor(&keys[size_t(rowid)]); },
                       [kept, &keys, &spellings, tag](qint64 rowid) {
                           if (kept != nullptr && !kept->contains(rowid))
                               return false;
                           // IndexRuns::visit appends the heading after the group's last entry,
                           // and only if one was kept, so all records of a group get the same
                           // number and a group without a kept one leaves no gap.
                           keys[size_t(rowid)] = qint32(spellings.size()) | tag; // the group's row to come
                           return true;
                       },
                       [&spellings](std::string_view spelling) {
                           spellings.append(QString::fromUtf8(spelling.data(), qsizetype(spelling.size())));
                       });
            return spellings;
        });
    std::vector<qint32> firstRow;
    QStringList all;
    for (const QStringList &spellings : ranges) {
        firstRow.push_back(qint32(all.size()));
        all += spellings;
    }
    constexpr qint32 kLocal = (qint32(1) << kRangeShift) - 1;
    // With 3 groups in range 0 and 2 in range 1, firstRow starts 0, 3, and the key 1 << 27 | 1
    // becomes 3 + 1 = 4.
    for (qint32 &key : keys) {
        if (key != kNotKept)
            key = firstRow[size_t(key >> kRangeShift)] + (key & kLocal);
    }
    return all;
}

} // namespace quilvo
