/*
 * Takes a SELECT apart at its ORDER BY and puts it together again for paged reading. FromSelect
 * fills head, values and sort; SortByField may then replace the sort; PagedSql joins them with a
 * direction, a limit and an offset. OrderIndex tells which index, if any, could serve the order
 * and so be passed to PagedSql as alongIndex.
 */
#include "analyzer/browse/ListQuery.h"
#include "analyzer/logdb/LogSchema.h"
#include <QRegularExpression>

namespace quilvo {

namespace {

// The second trim matters for input such as "[ﾕｰｻﾞ名] desc ;": removing the ";" leaves a trailing
// space that would hide the direction word.
ListSortTerm ParseSortTerm(QString term)
{
    term = term.trimmed();
    if (term.endsWith(QLatin1Char(';')))
        term.chop(1);
    term = term.trimmed();
    ListSortTerm result{term, Qt::AscendingOrder};
    // The leading space keeps a column whose name merely ends in "desc" from being cut.
    if (term.endsWith(QLatin1String(" desc"), Qt::CaseInsensitive)) {
        result.expression = term.chopped(5).trimmed();
        result.order = Qt::DescendingOrder;
    } else if (term.endsWith(QLatin1String(" asc"), Qt::CaseInsensitive)) {
        result.expression = term.chopped(4).trimmed();
    }
    return result;
}

// The column an order term names, without its brackets.
QString SortColumn(const ListSortTerm &term)
{
    QString column = term.expression.trimmed();
    if (column.startsWith(QLatin1Char('[')) && column.endsWith(QLatin1Char(']')))
        column = column.mid(1, column.size() - 2);
    return column;
}

QString DirectionWord(Qt::SortOrder order)
{
    return order == Qt::DescendingOrder ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

} // namespace

ListQuery ListQuery::FromSelect(const BoundSql &select)
{
    const qsizetype orderBy = select.text.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseInsensitive);
    if (orderBy < 0)
        return {select.text.trimmed(), select.values, {QStringLiteral("rowid"), Qt::AscendingOrder}};
    // The 8 skips the words "ORDER BY" themselves.
    return {select.text.left(orderBy).trimmed(), select.values, ParseSortTerm(select.text.mid(orderBy + 8))};
}

void ListQuery::SortByField(const QString &fieldName, Qt::SortOrder order)
{
    sort = {QLatin1Char('[') + fieldName + QLatin1Char(']'), order};
}

BoundSql ListQuery::PagedSql(ReadDirection direction, qint64 skip, qint64 limit, const QString &alongIndex) const
{
    Qt::SortOrder order = sort.order;
    if (direction == ReadDirection::Backward)
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    const QString word = DirectionWord(order);
    QVariantList bound = values;
    // Limit goes before skip, after the head's own values, to match the order of the placeholders
    // in the text built below.
    bound.append(limit);
    bound.append(skip);
    QString from = head;
    if (!alongIndex.isEmpty()) {
        // The word boundary rejects longer table names. The clause must stand directly after the
        // table name, before any WHERE; a head without this table stays as it is.
        static const QRegularExpression table(QStringLiteral("\\bFROM WWW\\b"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch found = table.match(from);
        if (found.hasMatch())
            from.insert(found.capturedEnd(), QStringLiteral(" INDEXED BY \"%1\"").arg(alongIndex));
    }
    // The rowid takes the same direction word, so a reversed read also reverses rows with equal
    // sort values.
    return {QStringLiteral("%1 ORDER BY %2 %3, rowid %3 LIMIT ? OFFSET ?").arg(from, sort.expression, word), bound};
}

bool ListQuery::OrderIsIndexed() const
{
    return SortColumn(sort).compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 || !OrderIndex().isEmpty();
}

QString ListQuery::OrderIndex() const
{
    const QString column = SortColumn(sort);
    for (const QString &indexed : IndexedColumnNames()) {
        if (column.compare(indexed, Qt::CaseInsensitive) == 0)
            return indexed;
    }
    return {};
}

} // namespace quilvo
