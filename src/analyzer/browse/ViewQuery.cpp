/*
 * Builds the list and count SQL of a view row. Both take the WHERE text and its bound values from
 * one helper, so a count and a list made with the same target cover the same records.
 */
#include "analyzer/browse/ViewQuery.h"
#include "analyzer/browse/TargetFilter.h"

namespace quilvo {

namespace {

// " WHERE <condition>" or nothing, with the condition's values.
BoundSql WherePart(const ViewQueryRow &row, const SqlCondition &target)
{
    const SqlCondition condition = JoinViewAndTarget(row.ViewCondition, target);
    if (condition.isEmpty())
        return {};
    return {QStringLiteral(" WHERE ") + condition.text, condition.values};
}

} // namespace

ViewQueryRow ViewQueryRow::ForCondition(const SqlCondition &condition)
{
    return {QStringLiteral("*"), QStringLiteral("WWW"), condition, QStringLiteral("接続日時 DESC;"), 0};
}

BoundSql ViewSelectQuery(const ViewQueryRow &row, const SqlCondition &target)
{
    const BoundSql where = WherePart(row, target);
    QString sort = row.SortOrder;
    if (sort.endsWith(QLatin1Char(';')))
        sort.chop(1);
    // The four-string arg() substitutes in a single pass, so a "%1" that happens to stand in the
    // condition text is not replaced again.
    return {QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4").arg(row.SelectList, row.TableName, where.text, sort),
            where.values};
}

BoundSql ViewCountQuery(const ViewQueryRow &row, const SqlCondition &target)
{
    const BoundSql where = WherePart(row, target);
    return {QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(row.TableName, where.text), where.values};
}

} // namespace quilvo
