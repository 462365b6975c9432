#pragma once
// The query row of a view kind and the SQL a list window runs from it.
#include "analyzer/logdb/SqlCondition.h"
#include <QString>
#include <QVariantList>

namespace quilvo {

// A row keeps its values until its view command runs again; a row whose
// command never ran is empty, with count 0.
struct ViewQueryRow {
    QString SelectList;         // "*"
    QString TableName;          // "WWW"
    SqlCondition ViewCondition; // without WHERE, already joined with the period; empty: every record
    QString SortOrder;          // "接続日時 DESC;"
    qint64 RecordCount = 0;     // records shown when the view's query last ran

    // The row a view command writes for condition.
    static ViewQueryRow ForCondition(const SqlCondition &condition);
};

// SQL text with its "?" values in placeholder order.
struct BoundSql {
    QString text;
    QVariantList values;
};

// "SELECT <SelectList> FROM <TableName> [WHERE ...] ORDER BY <SortOrder>",
// the WHERE part the row's condition and target (JoinViewAndTarget); the
// sort order's ";" is left off, so a header sort can replace the ORDER BY part.
BoundSql ViewSelectQuery(const ViewQueryRow &row, const SqlCondition &target = {});
// "SELECT COUNT(*) FROM <TableName> [WHERE ...]" over the same condition.
BoundSql ViewCountQuery(const ViewQueryRow &row, const SqlCondition &target = {});

} // namespace quilvo
