#pragma once
// A WHERE condition as SQL text with positional "?" placeholders plus the
// values bound to them, in placeholder order. Typed text travels only in
// values, never in text. An empty condition restricts nothing.
#include <QString>
#include <QVariantList>

class QSqlQuery;

namespace quilvo {

struct SqlCondition {
    QString text;
    QVariantList values;

    bool isEmpty() const { return text.isEmpty(); }

    // "(a) AND (b)" / "(a) OR (b)" with a's values before b's; when one side
    // is empty the result is the other side unchanged.
    static SqlCondition And(const SqlCondition &a, const SqlCondition &b);
    static SqlCondition Or(const SqlCondition &a, const SqlCondition &b);
    // "NOT (a)". An empty condition matches every row, so its negation
    // matches none: "0 = 1".
    static SqlCondition Not(const SqlCondition &a);

    friend bool operator==(const SqlCondition &, const SqlCondition &) = default;
};

// Binds values to the prepared query's "?" placeholders, first value first.
void BindValues(QSqlQuery &query, const QVariantList &values);

} // namespace quilvo
