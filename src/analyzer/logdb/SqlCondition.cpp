/*
 * Combines WHERE conditions into larger ones, keeping the values in the order of their
 * placeholders.
 */
#include "analyzer/logdb/SqlCondition.h"
#include <QSqlQuery>

namespace quilvo {

namespace {

SqlCondition Join(const SqlCondition &a, const SqlCondition &b, QLatin1String op)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    // Parentheses keep an OR inside an AND grouped. All three texts go into one arg() call, so a
    // "%2" within a condition's text is not taken for a place marker.
    return {QStringLiteral("(%1) %2 (%3)").arg(a.text, op, b.text), a.values + b.values};
}

} // namespace

SqlCondition SqlCondition::And(const SqlCondition &a, const SqlCondition &b)
{
    return Join(a, b, QLatin1String("AND"));
}

SqlCondition SqlCondition::Or(const SqlCondition &a, const SqlCondition &b)
{
    return Join(a, b, QLatin1String("OR"));
}

SqlCondition SqlCondition::Not(const SqlCondition &a)
{
    if (a.isEmpty())
        return {QStringLiteral("0 = 1"), {}};
    return {QStringLiteral("NOT (%1)").arg(a.text), a.values};
}

void BindValues(QSqlQuery &query, const QVariantList &values)
{
    for (const QVariant &value : values)
        query.addBindValue(value);
}

} // namespace quilvo
