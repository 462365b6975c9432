#pragma once
// What a list window reads when its records lie on a server instead of the
// database file DbName: a view's counts and its rows a page at a time. The
// server's store (store/, which browse does not include) implements it; the
// main window hands it to the list windows through BrowseContext.
#include "analyzer/browse/ListQuery.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/SqlCondition.h"
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace quilvo {

// The rows of one list, by position in its order.
class ListRows {
public:
    virtual ~ListRows() = default;
    virtual qint64 rowCount() const = 0;
    virtual const QStringList &columnNames() const = 0;
    // Row 0 <= index < rowCount(), one value per column; empty outside that
    // range. Valid until the next call. Throws StepError.
    virtual const QVariantList &row(qint64 index) = 0;

    // True when row() asks another machine, so that a window calls it off its
    // own thread and shows meanwhile only the rows at hand.
    virtual bool readsRemotely() const { return false; }
    // The row when it is at hand without a read; callable from any thread
    // while row() runs on another. A list that reads nothing remotely reads it.
    virtual std::optional<QVariantList> rowAtHand(qint64 index) { return row(index); }
    // From any thread: ends a running row() (its query killed on the server),
    // which throws StepError; the next call reads again.
    virtual void cancel() {}
};

class ServerList {
public:
    virtual ~ServerList() = default;
    // "clickhouse://user@host:port/database", never a password.
    virtual QString location() const = 0;
    // The records of filter (empty: all), their first and last 接続日時 and
    // their distinct dates. Throw StepError.
    virtual qint64 countRecords(const SqlCondition &filter) = 0;
    virtual std::optional<LogPeriod> readPeriod(const SqlCondition &filter) = 0;
    virtual int countDates(const SqlCondition &filter) = 0;
    // filter's records in sort's order (a column of the list, or the list
    // window's own newest-first order), rowCount of them. Reads nothing yet.
    // Throws StepError.
    virtual std::unique_ptr<ListRows> openRows(const SqlCondition &filter, const ListSortTerm &sort,
                                               qint64 rowCount) = 0;
    // Every record of filter in the order openRows gives them, streamed (a
    // CSV file of the list); visit returns false to stop. Throws StepError.
    virtual void visitRows(const SqlCondition &filter, const ListSortTerm &sort,
                           const std::function<bool(const QVariantList &values)> &visit) = 0;
    // From any thread: ends the running call of this object (its query killed
    // on the server), which throws StepError; the next call runs again.
    virtual void cancel() = 0;
};

} // namespace quilvo
