#pragma once
// The entries of a NOCASE text column's index in its order, as rowids and
// runs of equal texts: a group (texts equal but for letter case) is a run
// of entries there, so walking the index groups the records without hashing
// a text. The walk only notes rowids and where the text changes; what the
// records carry is looked up afterwards, from the list in hand, a few
// entries ahead.
#include "analyzer/logdb/SqlCondition.h"
#include "analyzer/tally/IndexRanges.h"
#include "analyzer/tally/LargeArray.h"
#include <QString>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quilvo {

class IndexRuns {
public:
    // Adds the entries of column's index within range, in its order; a
    // rowid at or above rowidLimit (at most 2^32), and with values an entry
    // whose text it does not keep, is left out. A NULL reads as empty text.
    // Throws StepError.
    void walk(TallySource &source, const QString &column, const IndexWalkRange &range, qint64 rowidLimit,
              ValueFilter *values = nullptr);

    size_t entryCount() const { return m_rowids.size(); }

    // For each group in order: entry(rowid) for each of its entries, which
    // returns whether the record is kept; then, for a group with a kept
    // entry, group(spelling), the smallest kept text in byte order.
    // prefetch(rowid) is called some entries ahead of entry(rowid).
    template <typename Prefetch, typename Entry, typename Group>
    void visit(Prefetch prefetch, Entry entry, Group group) const
    {
        constexpr size_t kAhead = 16;
        std::string_view spelling;
        bool kept = false;
        for (size_t run = 0; run < m_runs.size(); ++run) {
            if (m_runs[run].startsGroup && kept)
                group(spelling);
            if (m_runs[run].startsGroup)
                kept = false;
            const size_t end = run + 1 < m_runs.size() ? m_runs[run + 1].firstEntry : m_rowids.size();
            bool runKept = false;
            for (size_t i = m_runs[run].firstEntry; i < end; ++i) {
                if (i + kAhead < m_rowids.size())
                    prefetch(m_rowids[i + kAhead]);
                runKept = entry(qint64(m_rowids[i])) || runKept;
            }
            const std::string_view text = runText(m_runs[run]);
            if (runKept && (!kept || text < spelling))
                spelling = text;
            kept = kept || runKept;
        }
        if (kept)
            group(spelling);
    }

private:
    // Entries with the same text one after another.
    struct Run {
        size_t firstEntry;
        size_t textOffset; // in m_texts
        size_t textLength;
        bool startsGroup;
    };

    std::string_view runText(const Run &run) const
    {
        return std::string_view(m_texts).substr(run.textOffset, run.textLength);
    }

    LargeArray<quint32> m_rowids; // the entries' rowids in index order
    std::vector<Run> m_runs;
    std::string m_texts;
    size_t m_groupRun = 0; // the last group's first run
};

// Reads the next entries' data into the cache while this one is handled.
inline void PrefetchFor(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// Walks the entries of filter's records in column's index in ranges as
// WalkIndexInRanges does, and hands each range's runs to visit(runs, range)
// on the thread that walked it. Returns visit's results in range order.
// rowidLimit as for walk. Throws StepError.
template <typename Visit>
auto VisitIndexInRanges(TallySource &source, const QString &column, const SqlCondition &filter, qint64 rowidLimit,
                        Visit visit)
{
    return WalkIndexInRanges(source, column, filter,
                             [&](TallySource &connection, const std::vector<IndexWalkRange> &walks,
                                 ValueFilter *values, int range) {
                                 IndexRuns runs;
                                 for (const IndexWalkRange &walk : walks)
                                     runs.walk(connection, column, walk, rowidLimit, values);
                                 return visit(runs, range);
                             });
}

} // namespace quilvo
