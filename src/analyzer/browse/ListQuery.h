#pragma once
// The query of a list window split at its ORDER BY, so that a header sort can
// replace the order and the paged reading can run the order either way.
#include "analyzer/browse/ViewQuery.h"
#include <QString>
#include <QVariantList>

namespace quilvo {

// One ORDER BY term: a column expression and its direction.
struct ListSortTerm {
    QString expression; // "接続日時", "[ﾕｰｻﾞ名]"
    Qt::SortOrder order = Qt::AscendingOrder;

    friend bool operator==(const ListSortTerm &, const ListSortTerm &) = default;
};

// Which way a paged read runs through the list.
enum class ReadDirection { Forward, Backward };

struct ListQuery {
    QString head;        // the SELECT up to (not including) its ORDER BY
    QVariantList values; // the head's "?" values in placeholder order
    ListSortTerm sort;

    // select split at its first "ORDER BY" (any letter case), whose single
    // term ends in an optional ASC or DESC (and ";"). No ORDER BY: the rows
    // in table order.
    static ListQuery FromSelect(const BoundSql &select);

    // The header sort of a column: "[name]" ascending or "[name] desc".
    void SortByField(const QString &fieldName, Qt::SortOrder order);

    // The query reading up to limit rows of the list after skipping skip rows
    // from its first row (Forward) or its last row (Backward). The rowid
    // breaks ties, so both directions give the same order mirrored. A finite
    // limit lets an order without an index keep only the rows it returns
    // instead of sorting the whole list.
    // alongIndex (the name of the order's own index) makes SQLite read the
    // list along that index, testing each row, instead of finding the rows
    // by another index and sorting them all first.
    BoundSql PagedSql(ReadDirection direction, qint64 skip, qint64 limit, const QString &alongIndex = {}) const;

    // True when the order is the table order or a column with an index of
    // its own, so that reading it takes no sort of the whole list.
    bool OrderIsIndexed() const;
    // The index of the order's column (named as the column), or empty for
    // the table order and an order without one.
    QString OrderIndex() const;

    friend bool operator==(const ListQuery &, const ListQuery &) = default;
};

} // namespace quilvo
