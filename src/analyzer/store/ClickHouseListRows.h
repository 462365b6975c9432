#pragma once
// The rows of a list on a server, a page at a time by keys, never through an
// OFFSET into the whole list (which makes the server sort it all first):
// - a page after (before) a page at hand reads on from the pair of the edge
//   row, whose place the pages at hand (or a count) tell;
// - the first and the last page read from either end;
// - a page anywhere else starts from a pair of a sample of the list (one pass,
//   once per list) that lies shortly before it, placed exactly by a count.
// A read takes two passes: the pairs alone (the pair's two columns, between
// the starting pair and a sampled pair past the page, ordered with an OFFSET
// into that small range), then the whole rows between the page's first and
// last pair only. Rows of one pair (identical rows too) are placed by counting
// them. The most recent pages stay at hand.
#include "analyzer/browse/ServerList.h"
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/ClickHouseListOrder.h"
#include <QHash>
#include <QList>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quilvo {

class ClickHouseListRows final : public ListRows {
public:
    static constexpr qint64 kPageRows = 256;
    static constexpr int kCachedPages = 64;

    // The sizes that choose the reads (small ones let a small list take every way).
    struct Sizes {
        qint64 shortList = 32768; // a list this short is read without a sample
        qint64 sampleRows = 16384;
    };

    // table: the qualified table; condition: the server's expression of the
    // list's filter; rowCount: its count.
    ClickHouseListRows(const ClickHouseEndpoint &endpoint, std::string table, std::string condition,
                       const ListSortTerm &sort, qint64 rowCount, Sizes sizes);

    qint64 rowCount() const override { return m_rowCount; }
    const QStringList &columnNames() const override;
    const QVariantList &row(qint64 index) override;
    bool readsRemotely() const override { return true; }
    std::optional<QVariantList> rowAtHand(qint64 index) override;
    void cancel() override { m_client.cancel(); }

    // Queries sent so far (for measurements).
    qint64 queriesRun() const { return m_queries; }

private:
    struct Row {
        QVariantList values;
        ListPairKey pair;
    };
    using Page = std::vector<Row>;
    // Where a read starts: the rows from key on in its direction (strict:
    // after it), none: from the list's end; position: the first such row's
    // place counted from that end.
    struct Start {
        std::optional<ListPairKey> key;
        qint64 position = 0;
    };

    Page readPage(qint64 page);
    // count rows from skip rows past start, reading forward (the list's way) or backward.
    std::vector<Row> readRows(const Start &start, bool forward, qint64 skip, qint64 count);
    std::vector<ListPairKey> readPairs(const Start &start, bool forward, qint64 skip, qint64 count,
                                       const std::optional<ListPairKey> &last);
    // The rows before key's first row, reading forward or backward.
    qint64 countBefore(const ListPairKey &key, bool forward);
    // The start at the first row of the run of pair ending (forward; starting,
    // backward) at list position edge, placed from the pages at hand or counted.
    Start runStart(qint64 edge, bool forward);
    Start sampledStart(qint64 first);
    // A sampled pair about count rows past start's (none: the list's end).
    std::optional<ListPairKey> sampledBound(const Start &start, bool forward, qint64 count);
    void readSample();
    const Row *cached(qint64 index) const; // under m_lock
    std::vector<std::vector<std::string>> query(const std::string &sql);
    std::string readingFrom(const Start &start, bool forward) const;
    qint64 readingPosition(qint64 index, bool forward) const;

    ClickHouseClient m_client;
    std::string m_table;
    std::string m_condition;
    ClickHouseListOrder m_order;
    qint64 m_rowCount = 0;
    Sizes m_sizes;

    std::vector<ListPairKey> m_sample; // in the list's order
    bool m_sampled = false;
    qint64 m_sampleStep = 1;

    mutable std::mutex m_lock; // the pages, read by rowAtHand on another thread
    QHash<qint64, Page> m_pages;
    QList<qint64> m_recent;
    QVariantList m_row; // what row() returned last
    std::atomic<qint64> m_queries{0};
};

} // namespace quilvo
