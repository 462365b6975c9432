/*
 * Answers a LogStore's questions from the table WWW on a ClickHouse server. A filter becomes
 * ClickHouse text through ClickHouseCondition, from() supplies the table's name once the table is
 * known to exist, and the answer comes back through the one client the store holds. Plain counts
 * and rows are queried directly, while the tallies go to a ClickHouseTallies built for the call.
 * Imports and appends get targets of their own, made from the same endpoint and cancel check.
 */
#include "analyzer/store/ClickHouseStore.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/store/ClickHouseAppendTarget.h"
#include "analyzer/store/ClickHouseCondition.h"
#include "analyzer/store/ClickHouseImportTarget.h"
#include "analyzer/store/ClickHouseLedger.h"
#include "analyzer/store/ClickHouseRows.h"
#include "analyzer/store/ClickHouseSql.h"
#include "analyzer/store/ClickHouseTable.h"
#include "analyzer/store/ClickHouseTallies.h"
#include "common/ErrorReport.h"

namespace quilvo {

namespace {

// The store of a server's table WWW. Its texts are never NULL: rows reach it
// only as LogRow values, whose texts are views that an empty text fills, as
// the file's writer stores them (the file holds no NULL text either).
// RowOrder::Stored is the time-then-all order, there being no rowid;
// RowOrder::ListWindow is its reverse, newest first.
class ClickHouseStore final : public LogStore {
public:
    ClickHouseStore(const ClickHouseEndpoint &endpoint, CancelCheck check)
        : m_endpoint(endpoint), m_client(endpoint), m_table(endpoint)
    {
        setCancelCheck(std::move(check));
        // A missing table is looked for again at first use: an import through this store may make it.
        m_checked = m_table.exists(m_client);
        // A server without WWW still opens; only a table that is there has its columns compared. A
        // missing database already throws in exists().
        if (m_checked)
            m_table.check(m_client);
    }

    QString location() const override { return m_client.location(); }

    qint64 countRecords(const SqlCondition &filter) override
    {
        return ClickHouseScalar(m_client, "SELECT count() FROM " + from() + where(filter));
    }

    std::optional<LogPeriod> readPeriod(const SqlCondition &filter) override
    {
        // The count goes along because min and max over no rows still answer with a row, holding
        // DateTime's default 1970-01-01 00:00:00; only a count of 0 tells that from a real time.
        return ReadClickHousePeriod(m_client, "SELECT toString(min(`接続日時`)), toString(max(`接続日時`)), count() FROM " +
                                                  from() + where(filter));
    }

    int countDates(const SqlCondition &filter) override
    {
        // uniqExact, since uniq would only estimate the number of dates.
        return int(ClickHouseScalar(m_client, "SELECT uniqExact(toDate(`接続日時`)) FROM " + from() + where(filter)));
    }

    std::vector<UrlCount> urlTally(const SqlCondition &filter) override
    {
        return tallies().urlTally(ClickHouseCondition(filter));
    }
    CrossTable clientUrlTally(const SqlCondition &filter) override
    {
        return tallies().clientUrlTally(ClickHouseCondition(filter));
    }
    CrossTable urlTimeTally(const SqlCondition &filter, TimeUnit unit) override
    {
        return tallies().urlTimeTally(ClickHouseCondition(filter), unit);
    }
    WeekdayHourCounts weekdayHourTally(const SqlCondition &filter) override
    {
        return tallies().weekdayHourTally(ClickHouseCondition(filter));
    }

    void visitRows(const SqlCondition &filter, RowOrder order, const RowVisitor &visit) override
    {
        // DESC binds to a single term of ORDER BY, so it is repeated after each column; written
        // once at the end it would reverse the last column alone.
        const std::string direction = order == RowOrder::ListWindow ? " DESC" : "";
        std::string orderBy = "`接続日時`" + direction;
        // Sorting by all columns after the time leaves only fully equal rows in no fixed order,
        // and those cannot be told apart.
        for (const QString &column : LogColumnNames())
            orderBy += ", " + ClickHouseIdentifier(column) + direction;
        const std::string sql = "SELECT " + ClickHouseTable::ColumnList() + " FROM " + from() + where(filter) +
                                " ORDER BY " + orderBy;
        // One row object serves the whole answer, so a visitor that keeps anything beyond its call
        // must copy it.
        StoredRow row;
        ForEachClickHouseRow(m_client, sql, [&visit, &row](TabSeparatedFields fields) {
            if (fields.size() != row.texts.size())
                throw StepError(QStringLiteral("unexpected row in the answer of the ClickHouse server"));
            for (size_t i = 0; i < fields.size(); ++i)
                row.texts[i] = fields[i];
            // Index 3 is 送信ﾊﾞｲﾄ in the order of LogColumnNames(), which ColumnList() keeps.
            row.sentBytes = ClickHouseNumber(fields[3]);
            return visit(row);
        });
    }

    std::unique_ptr<ImportTarget> importTarget() override
    {
        return std::make_unique<ClickHouseImportTarget>(m_endpoint, m_cancelCheck);
    }

    std::unique_ptr<AppendTarget> appendTarget() override
    {
        return std::make_unique<ClickHouseAppendTarget>(m_endpoint, m_cancelCheck);
    }

    Ledger ledger() override { return ReadClickHouseLedger(m_client, m_table); }

    void setCancelCheck(CancelCheck check) override
    {
        m_cancelCheck = std::move(check);
        // The client gets the member, as check has been moved from by now; the member also serves
        // targets made later.
        m_client.setCancelCheck(m_cancelCheck);
    }

private:
    // Asks the server for WWW until it is found once, then no more. A miss is not remembered, so a
    // later call finds a table made meanwhile.
    std::string from()
    {
        if (!m_checked) {
            if (!m_table.exists(m_client))
                throw StepError(QStringLiteral("%1 holds no table WWW").arg(location()));
            m_checked = true;
        }
        return m_table.readName();
    }
    // WHERE is written for an empty filter too, so ClickHouseCondition has to give an expression
    // even then.
    static std::string where(const SqlCondition &filter) { return " WHERE " + ClickHouseCondition(filter); }
    // The tallies keep a reference to m_client and so must not outlive the store.
    ClickHouseTallies tallies() { return ClickHouseTallies(m_client, from()); }

    ClickHouseEndpoint m_endpoint;
    ClickHouseClient m_client;
    ClickHouseTable m_table;
    bool m_checked = false;
    CancelCheck m_cancelCheck;
};

} // namespace

std::unique_ptr<LogStore> OpenClickHouseStore(const ClickHouseEndpoint &endpoint, CancelCheck check)
{
    return std::make_unique<ClickHouseStore>(endpoint, std::move(check));
}

} // namespace quilvo
