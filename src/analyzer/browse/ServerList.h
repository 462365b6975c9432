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
    // range. Throws StepError.
    virtual const QVariantList &row(qint64 index) = 0;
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
    // window's own newest-first order), rowCount of them. Throws StepError.
    virtual std::unique_ptr<ListRows> openRows(const SqlCondition &filter, const ListSortTerm &sort,
                                               qint64 rowCount) = 0;
};

} // namespace quilvo
