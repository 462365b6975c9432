#include "analyzer/tally/IndexNumbers.h"
#include "analyzer/tally/IndexRuns.h"
#include "analyzer/tally/RowidSet.h"
#include "analyzer/tally/TallySource.h"
#include <optional>

namespace quilvo {

namespace {

// Marks the upper range's numbers until the lower range's groups are counted.
constexpr qint32 kUpperRange = qint32(1) << 30;

} // namespace

QStringList NumberAlongIndex(TallySource &source, const QString &column, const SqlCondition &filter, RowidKeys &keys)
{
    const bool onIndex = filter.isEmpty() || source.indexCovers(column, filter);
    std::optional<RowidSet> keptRows;
    if (!onIndex)
        keptRows = KeptRowids(source, filter);
    const RowidSet *kept = keptRows ? &*keptRows : nullptr;
    auto [lower, upper] = VisitIndexInTwoRanges(
        source, column, onIndex ? filter : SqlCondition{}, qint64(keys.size()),
        [kept, &keys](const IndexRuns &runs, bool upperRange) {
            QStringList spellings;
            const qint32 mark = upperRange ? kUpperRange : 0;
            runs.visit([&keys](qint64 rowid) { PrefetchFor(&keys[size_t(rowid)]); },
                       [kept, &keys, &spellings, mark](qint64 rowid) {
                           if (kept != nullptr && !kept->contains(rowid))
                               return false;
                           keys[size_t(rowid)] = qint32(spellings.size()) | mark; // the group's row to come
                           return true;
                       },
                       [&spellings](std::string_view spelling) {
                           spellings.append(QString::fromUtf8(spelling.data(), qsizetype(spelling.size())));
                       });
            return spellings;
        });
    const auto lowerGroups = qint32(lower.size());
    for (qint32 &key : keys) {
        if (key != kNotKept && (key & kUpperRange) != 0)
            key = (key & ~kUpperRange) + lowerGroups;
    }
    return lower + upper;
}

} // namespace quilvo
