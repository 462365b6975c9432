/*
 * Serves a list window from one server table by two routes: counts and periods go through a store
 * kept between calls, while rows are read through clients of their own. Filters and sort terms are
 * turned into SQL here for the row reads, and the store receives the filter as it is. Cancelling
 * only raises an atomic flag, which the running work polls through its cancel check. The store is
 * opened on construction and replaced by the next count after a cancel.
 */
#include "analyzer/store/ClickHouseServerList.h"
#include "analyzer/store/ClickHouseCondition.h"
#include "analyzer/store/ClickHouseListOrder.h"
#include "analyzer/store/ClickHouseListRows.h"
#include "analyzer/store/ClickHouseRows.h"
#include "analyzer/store/ClickHouseStore.h"
#include "analyzer/store/ClickHouseTable.h"
#include "analyzer/store/LogStore.h"
#include <atomic>

namespace quilvo {

namespace {

// The counts go through the server's store, which refuses every call after
// one was cancelled: a cancel leaves it to be opened anew.
class ClickHouseServerList final : public ServerList {
public:
    explicit ClickHouseServerList(const ClickHouseEndpoint &endpoint)
        : m_endpoint(endpoint), m_table(ClickHouseTable(endpoint).readName())
    {
        // Opening the store now makes a bad endpoint fail at construction instead of at the first
        // count.
        store();
    }

    QString location() const override { return ClickHouseLocationText(m_endpoint); }

    qint64 countRecords(const SqlCondition &filter) override { return store().countRecords(filter); }
    std::optional<LogPeriod> readPeriod(const SqlCondition &filter) override { return store().readPeriod(filter); }
    int countDates(const SqlCondition &filter) override { return store().countDates(filter); }

    // rowCount must be the count of this same filter, as the rows are placed by it. The returned
    // rows have a client and a cancel() of their own; the flag here does not reach them.
    std::unique_ptr<ListRows> openRows(const SqlCondition &filter, const ListSortTerm &sort,
                                       qint64 rowCount) override
    {
        return std::make_unique<ClickHouseListRows>(m_endpoint, m_table, ClickHouseCondition(filter), sort,
                                                    rowCount, ClickHouseListRows::Sizes{});
    }

    // Streams the whole sorted list in one query instead of by pages, so no list of rows is built
    // up here; visit returns false to end it early.
    void visitRows(const SqlCondition &filter, const ListSortTerm &sort,
                   const std::function<bool(const QVariantList &values)> &visit) override
    {
        m_cancelled = false;
        ClickHouseClient client(m_endpoint);
        client.setCancelCheck([this] { return m_cancelled.load(); });
        const ClickHouseListOrder order(sort);
        ForEachClickHouseRow(client,
                             "SELECT " + ClickHouseTable::ColumnList() + " FROM " + m_table + " WHERE " +
                                 ClickHouseCondition(filter) + " ORDER BY " + order.rowOrder(true),
                             [&visit](TabSeparatedFields fields) { return visit(ListRowValues(fields)); });
    }

    void cancel() override { m_cancelled = true; }

private:
    // The reference holds only until the next call, which may replace the store.
    LogStore &store()
    {
        // The exchange must stand first: were !m_store tested before it, a missing store would
        // skip the reset, and the new store's check would see the old cancel at once.
        if (m_cancelled.exchange(false) || !m_store) {
            m_store = OpenClickHouseStore(m_endpoint);
            m_store->setCancelCheck([this] { return m_cancelled.load(); });
        }
        return *m_store;
    }

    ClickHouseEndpoint m_endpoint;
    std::string m_table;
    std::unique_ptr<LogStore> m_store;
    // Atomic, so that cancel() can be called while another thread is inside a query.
    std::atomic<bool> m_cancelled{false};
};

} // namespace

std::unique_ptr<ServerList> OpenServerList(const ClickHouseEndpoint &endpoint)
{
    return std::make_unique<ClickHouseServerList>(endpoint);
}

} // namespace quilvo
