/*
 * Serves the rows of a long server list by index, through a cache of pages. A missing page is read
 * from the nearest known place: a cached neighbouring page, either end of the list, or a pair from
 * a random sample whose exact position a count settles. readRows() then works in two steps, first
 * the sort pairs around the page, then the full rows between its first and last pair. The position
 * of a start and the rows to skip from it must add up to the page's first place in the direction
 * of reading. m_lock guards the cache and is not held during queries.
 */
#include "analyzer/store/ClickHouseListRows.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/store/ClickHouseRows.h"
#include "analyzer/store/ClickHouseTable.h"
#include "common/ErrorReport.h"
#include <algorithm>
#include <cmath>

namespace quilvo {

namespace {

// The rows before a page that a read also takes, to see where the page's first pair begins.
constexpr qint64 kLead = 64;

std::string Joined(const std::vector<std::string> &tests)
{
    std::string text;
    for (const std::string &test : tests)
        text += (text.empty() ? "" : " AND ") + test;
    return text;
}

// A run of samples about count rows long, with room for the sample's spread.
qint64 SamplesFor(qint64 count, qint64 step)
{
    const double samples = double(count) / double(step);
    // Three square roots allow for chance in the sample: 400 rows at a step of 4 are about 100
    // samples, and the result is 100 + 30 + 2 = 132.
    return qint64(std::ceil(samples + 3.0 * std::sqrt(samples))) + 2;
}

} // namespace

ClickHouseListRows::ClickHouseListRows(const ClickHouseEndpoint &endpoint, std::string table, std::string condition,
                                       const ListSortTerm &sort, qint64 rowCount, Sizes sizes)
    : m_client(endpoint), m_table(std::move(table)), m_condition(std::move(condition)), m_order(sort),
      m_rowCount(std::max<qint64>(rowCount, 0)), m_sizes(sizes)
{
}

const QStringList &ClickHouseListRows::columnNames() const
{
    return LogColumnNames();
}

const QVariantList &ClickHouseListRows::row(qint64 index)
{
    // An index outside the list gets this shared empty row, so the returned reference stays valid.
    static const QVariantList none;
    if (index < 0 || index >= m_rowCount)
        return none;
    const qint64 page = index / kPageRows;
    const qsizetype offset = qsizetype(index % kPageRows);
    {
        const std::lock_guard lock(m_lock);
        if (const Row *found = cached(index)) {
            // Moving the page to the end of m_recent marks it as the last used; eviction takes
            // from the front.
            m_recent.removeOne(page);
            m_recent.append(page);
            // A copy, so the reference returned outlives the page's eviction; it holds until the
            // next call replaces m_row.
            m_row = found->values;
            return m_row;
        }
    }
    if (m_client.cancelled())
        m_client.resetCancel(); // a read the window gave up; this one is wanted
    // Read without the lock, so rowAtHand() need not wait for the server.
    Page rows = readPage(page);
    const std::lock_guard lock(m_lock);
    // The answer may hold fewer rows than rowCount promised; such a place shows an empty row.
    m_row = offset < qsizetype(rows.size()) ? rows[size_t(offset)].values : QVariantList();
    m_pages.insert(page, std::move(rows));
    m_recent.append(page);
    while (m_recent.size() > kCachedPages)
        m_pages.remove(m_recent.takeFirst());
    return m_row;
}

std::optional<QVariantList> ClickHouseListRows::rowAtHand(qint64 index)
{
    // An empty list means there is no such row, while nullopt below means that it would have to be
    // read. This method sends no query.
    if (index < 0 || index >= m_rowCount)
        return QVariantList();
    const std::lock_guard lock(m_lock);
    if (const Row *found = cached(index))
        return found->values;
    return std::nullopt;
}

const ClickHouseListRows::Row *ClickHouseListRows::cached(qint64 index) const
{
    // The caller must hold m_lock, and the pointer is good only while it does.
    const auto page = m_pages.constFind(index / kPageRows);
    if (page == m_pages.constEnd())
        return nullptr;
    const size_t offset = size_t(index % kPageRows);
    return offset < page->size() ? &page->at(offset) : nullptr;
}

ClickHouseListRows::Page ClickHouseListRows::readPage(qint64 page)
{
    const qint64 first = page * kPageRows;
    // The last page may be short: with 1030 rows and pages of 100, the page from 1000 ends at 1029
    // and counts 30.
    const qint64 last = std::min(first + kPageRows, m_rowCount) - 1;
    const qint64 count = last - first + 1;
    bool before = false, after = false;
    {
        const std::lock_guard lock(m_lock);
        before = first > 0 && cached(first - 1);
        after = last + 1 < m_rowCount && cached(last + 1);
    }
    std::vector<Row> rows;
    if (before) {
        // The start is where the run of rows sharing the neighbour's pair begins. If first is 200
        // and that run begins at 197, the read skips 3 rows.
        const Start start = runStart(first - 1, true);
        rows = readRows(start, true, first - start.position, count);
    } else if (after) {
        const Start start = runStart(last + 1, false);
        // Positions count from the list's end here. With 1000 rows, last 299 is at 700 and a run
        // starting at row 300 is at 699, so one row is skipped; the reversal then restores the
        // list's order.
        rows = readRows(start, false, readingPosition(last, false) - start.position, count);
        std::reverse(rows.begin(), rows.end());
    } else if (first == 0 || m_rowCount <= m_sizes.shortList) {
        // With nothing cached nearby, a first page needs no skip, and in a short list skipping
        // from the top is cheap enough.
        rows = readRows({}, true, first, count);
    } else if (last == m_rowCount - 1) {
        // The final page is read backward from the end, which skips nothing.
        rows = readRows({}, false, 0, count);
        std::reverse(rows.begin(), rows.end());
    } else {
        const Start start = sampledStart(first);
        rows = readRows(start, true, first - start.position, count);
    }
    return rows;
}

qint64 ClickHouseListRows::readingPosition(qint64 index, bool forward) const
{
    // In a list of 1000 rows, index 299 is at 299 forward and at 700 backward.
    return forward ? index : m_rowCount - 1 - index;
}

ClickHouseListRows::Start ClickHouseListRows::runStart(qint64 edge, bool forward)
{
    ListPairKey pair;
    qint64 runEdge = edge;
    bool placed = false;
    {
        const std::lock_guard lock(m_lock);
        pair = cached(edge)->pair;
        // The walk goes against the direction of reading, towards where the run of equal pairs
        // begins.
        const qint64 step = forward ? -1 : 1;
        while (true) {
            const qint64 next = runEdge + step;
            if (next < 0 || next >= m_rowCount) {
                // Past the end of the list there is nothing more, so the run's edge is known
                // without a query.
                placed = true;
                break;
            }
            const Row *neighbour = cached(next);
            // The run may go on in rows that are not cached, so its beginning stays open and the
            // server has to count.
            if (!neighbour)
                break;
            if (!(neighbour->pair == pair)) {
                placed = true;
                break;
            }
            runEdge = next;
        }
    }
    return {pair, placed ? readingPosition(runEdge, forward) : countBefore(pair, forward)};
}

ClickHouseListRows::Start ClickHouseListRows::sampledStart(qint64 first)
{
    readSample();
    const auto size = qint64(m_sample.size());
    // Without samples the start is the list's beginning, from which the page is reached by
    // skipping alone.
    if (size == 0)
        return {};
    const double estimate = double(first) / double(m_sampleStep);
    // A sampled pair's place varies as the square root of its index.
    qint64 index = qint64(estimate - 2.0 * std::sqrt(estimate)) - 1;
    for (int tries = 0; tries < 4 && index >= 0; ++tries) {
        index = std::min(index, size - 1);
        const ListPairKey &pair = m_sample[size_t(index)];
        // The sample only suggests a pair; its true position is counted, so chance in the sample
        // cannot shift the page.
        const qint64 position = countBefore(pair, true);
        if (position <= first)
            return {pair, position};
        // Too far: the next try goes back by twice the samples of the overshoot. 400 rows at a
        // step of 4 give 1 + 2 * 132 = 265.
        index -= 1 + 2 * SamplesFor(position - first, m_sampleStep);
    }
    return {};
}

void ClickHouseListRows::readSample()
{
    if (m_sampled)
        return;
    // One million rows with sampleRows at 10000 give a step of 100, so about one row in 100 is
    // taken. A list smaller than sampleRows gets step 1, which keeps every row.
    m_sampleStep = std::max<qint64>(1, m_rowCount / m_sizes.sampleRows);
    const auto rows = query("SELECT " + m_order.pairFields() + " FROM " + m_table + " WHERE " + m_condition +
                            " AND rand() % " + std::to_string(m_sampleStep) + " = 0 ORDER BY " +
                            m_order.pairOrder(true));
    m_sample.clear();
    m_sample.reserve(rows.size());
    for (const auto &fields : rows) {
        if (fields.size() != 2)
            throw StepError(QStringLiteral("unexpected row in the answer of the ClickHouse server"));
        m_sample.push_back(m_order.pairKey(fields[0], fields[1]));
    }
    // Set last, so that a query that throws leaves the sample to be read again on the next call.
    m_sampled = true;
}

std::optional<ListPairKey> ClickHouseListRows::sampledBound(const Start &start, bool forward, qint64 count)
{
    // Short lists do without a bound, which spares them the sample.
    if (m_rowCount <= m_sizes.shortList)
        return std::nullopt;
    readSample();
    const auto size = qint64(m_sample.size());
    // The bound is meant to lie beyond the rows wanted, and so includes the allowance for chance.
    // The binary searches below rely on the sample being in the list's forward order.
    const qint64 samples = SamplesFor(count, m_sampleStep);
    qint64 index = 0;
    if (forward) {
        // The first sample after the start's pair.
        index = start.key ? qint64(std::upper_bound(m_sample.begin(), m_sample.end(), *start.key,
                                                    [this](const ListPairKey &key, const ListPairKey &sample) {
                                                        return m_order.compare(key, sample) < 0;
                                                    }) -
                                   m_sample.begin())
                          : 0;
        // With the first sample after the start at 80 and 132 samples to go, the bound is sample
        // 212.
        index += samples;
    } else {
        // The last sample before it.
        index = start.key ? qint64(std::lower_bound(m_sample.begin(), m_sample.end(), *start.key,
                                                    [this](const ListPairKey &sample, const ListPairKey &key) {
                                                        return m_order.compare(sample, key) < 0;
                                                    }) -
                                   m_sample.begin()) -
                                1
                          : size - 1;
        index -= samples;
    }
    // The range runs past the sample's end, so the read stays open on that side.
    if (index < 0 || index >= size)
        return std::nullopt;
    return m_sample[size_t(index)];
}

qint64 ClickHouseListRows::countBefore(const ListPairKey &key, bool forward)
{
    // The strict test in the opposite direction picks the rows that come before the key as one
    // reads, leaving out those that share its pair. Their number is the position of the pair's
    // first row.
    const auto rows = query("SELECT count() FROM " + m_table + " WHERE " + m_condition + " AND " +
                            m_order.pairFrom(key, !forward, true));
    if (rows.size() != 1 || rows[0].size() != 1)
        throw StepError(QStringLiteral("unexpected answer of the ClickHouse server to a count"));
    return ClickHouseNumber(rows[0][0]);
}

std::string ClickHouseListRows::readingFrom(const Start &start, bool forward) const
{
    return start.key ? m_order.pairFrom(*start.key, forward) : std::string();
}

std::vector<ListPairKey> ClickHouseListRows::readPairs(const Start &start, bool forward, qint64 skip, qint64 count,
                                                       const std::optional<ListPairKey> &last)
{
    std::vector<std::string> range;
    if (start.key)
        range.push_back(readingFrom(start, forward));
    // The bound is the far edge, so its test runs against the reading direction and includes the
    // bound's own pair.
    if (last)
        range.push_back(m_order.pairFrom(*last, !forward));
    // Sorting by the pair alone leaves equal pairs in no fixed order, which does no harm here:
    // only the pairs are returned, and equal ones are interchangeable. PREWHERE applies the key
    // range before the list's condition.
    const auto rows = query("SELECT " + m_order.pairFields() + " FROM " + m_table +
                            (range.empty() ? "" : " PREWHERE " + Joined(range)) + " WHERE " + m_condition +
                            " ORDER BY " + m_order.pairOrder(forward) + " LIMIT " + std::to_string(count) +
                            " OFFSET " + std::to_string(skip));
    std::vector<ListPairKey> pairs;
    pairs.reserve(rows.size());
    for (const auto &fields : rows) {
        if (fields.size() != 2)
            throw StepError(QStringLiteral("unexpected row in the answer of the ClickHouse server"));
        pairs.push_back(m_order.pairKey(fields[0], fields[1]));
    }
    return pairs;
}

std::vector<ClickHouseListRows::Row> ClickHouseListRows::readRows(const Start &start, bool forward, qint64 skip,
                                                                  qint64 count)
{
    // With 10 rows to skip the lead is 10 and the offset 0; with 500 it is 64 and the offset 436.
    const qint64 lead = std::min(skip, kLead);
    const std::optional<ListPairKey> bound = sampledBound(start, forward, skip + count);
    std::vector<ListPairKey> pairs = readPairs(start, forward, skip - lead, lead + count, bound);
    if (bound && qint64(pairs.size()) < lead + count) // the sample fell short of the page
        pairs = readPairs(start, forward, skip - lead, lead + count, std::nullopt);
    // Nothing beyond the lead means that the list has no rows at the page's place.
    if (qint64(pairs.size()) <= lead)
        return {};
    const ListPairKey &firstPair = pairs[size_t(lead)];
    // The rows of the page's first pair that lie before the page.
    qint64 runStart = lead;
    // Equal pairs just before the page belong to the same run, and the second query below will
    // return them too.
    while (runStart > 0 && pairs[size_t(runStart - 1)] == firstPair)
        --runStart;
    // With a lead of 64 and a run from index 61, three rows of the first pair belong to the
    // previous page.
    qint64 earlier = lead - runStart;
    // The run fills the whole lead and may have begun earlier, so the server counts. A start at
    // 1000, a skip of 500 and 1420 rows before the pair make 1500 - 1420 = 80 earlier rows.
    if (runStart == 0 && skip > lead)
        earlier = start.position + skip - countBefore(firstPair, forward);
    // Full rows are read only between the page's first and last pair. The order by every column
    // settles ties the same way on each read, so neighbouring pages neither repeat nor lose rows,
    // and the limit cuts off the rest of the last pair's run.
    const auto fields = query("SELECT " + ClickHouseTable::ColumnList() + " FROM " + m_table + " PREWHERE " +
                              m_order.pairFrom(firstPair, forward) + " AND " +
                              m_order.pairFrom(pairs.back(), !forward) + " WHERE " + m_condition + " ORDER BY " +
                              m_order.rowOrder(forward) + " LIMIT " + std::to_string(earlier + count));
    std::vector<Row> rows;
    rows.reserve(size_t(count));
    // The first "earlier" rows belong before the page and are dropped.
    for (size_t i = size_t(earlier); i < fields.size(); ++i) {
        Row row;
        row.values = ListRowValues(fields[i]);
        // Kept with the row so that runStart() can compare neighbours without asking the server.
        row.pair = m_order.pairKey(row.values);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::vector<std::string>> ClickHouseListRows::query(const std::string &sql)
{
    ++m_queries;
    return ClickHouseRows(m_client, sql);
}

} // namespace quilvo
