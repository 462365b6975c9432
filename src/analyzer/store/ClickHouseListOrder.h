#pragma once
// A list window's order on a server, as SQL. The file orders a list by its
// column (texts as NOCASE) and breaks ties by rowid; a server has no rowid, so
// ties go by 接続日時 and then every column's stored bytes in column order,
// the order an import of time-ordered logs gives the rowids as well. Rows are
// found by keys, never by OFFSET: the key of a row is its sort value and time
// (the "pair", which a histogram of the list places), its whole order the
// pair followed by every column.
#include "analyzer/browse/ListQuery.h"
#include "analyzer/store/ClickHouseSql.h"
#include <QVariantList>
#include <span>
#include <string>

namespace quilvo {

// The pair of a row: its sort value (a text folded as lower() folds it, or
// the time's text) or number (送信ﾊﾞｲﾄ), and its time's text.
struct ListPairKey {
    std::string sortValue;
    qint64 number = 0;
    std::string time;
    friend bool operator==(const ListPairKey &, const ListPairKey &) = default;
};

// A row of WWW as the server answers it (its eight fields in
// LogColumnNames() order) as a list shows it: texts, 送信ﾊﾞｲﾄ a number.
// Throws StepError for anything else.
QVariantList ListRowValues(std::span<const std::string> fields);

class ClickHouseListOrder {
public:
    // sort: "[column]" or "column" with its direction; a column the table
    // lacks orders by time.
    explicit ClickHouseListOrder(const ListSortTerm &sort);

    // Whether the list runs up its sort values (its first row the smallest).
    bool ascending() const { return m_ascending; }
    // "sortValue, toString(`接続日時`)": the pair as a result's two fields.
    std::string pairFields() const;
    // The pair of a row (values in LogColumnNames() order) as a literal.
    ListPairKey pairKey(const QVariantList &values) const;
    // The pair of the two fields pairFields() returned. Throws StepError.
    ListPairKey pairKey(const std::string &sortField, const std::string &timeField) const;
    // The pair as a literal the server compares with the pair's expression.
    std::string literal(const ListPairKey &key) const;
    // <0, 0, >0 as a comes before, with or after b in the list's order.
    int compare(const ListPairKey &a, const ListPairKey &b) const;
    // "ORDER BY" terms of the pair alone or of the whole order, running
    // forward (the list's way) or backward.
    std::string pairOrder(bool forward) const;
    std::string rowOrder(bool forward) const;
    // The comparison of the pair with a key: the rows at or after it
    // (forward; backward: at or before it), or, strict, only those after it.
    // An order by time also compares the time alone, which the table's
    // primary key reads as a range.
    std::string pairFrom(const ListPairKey &key, bool forward, bool strict = false) const;

private:
    std::string termsWith(const std::string &word, bool all) const;

    QString m_column;
    ClickHouseColumnKind m_kind = ClickHouseColumnKind::Time;
    bool m_ascending = true;
    std::string m_sortValue; // lower(`text`), `接続日時` or `送信ﾊﾞｲﾄ`
    std::string m_pair;
};

} // namespace quilvo
