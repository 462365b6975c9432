/*
 * Turns a list's sort term into the SQL fragments and client-side comparisons that page through it
 * by key. The constructor settles the column, its kind and the SQL of the sort value; the other
 * methods build on these. Keys made from a shown row and from a result's fields come out alike, so
 * they can be compared with each other, sorted by compare() and sent back through literal(). That
 * works only while compare() and the SQL order agree.
 */
#include "analyzer/store/ClickHouseListOrder.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/store/ClickHouseRows.h"
#include "common/ErrorReport.h"

namespace quilvo {

namespace {

const QString &TimeColumn()
{
    static const QString name = QStringLiteral("接続日時");
    return name;
}

std::string TimeLiteral(const std::string &text)
{
    return "toDateTime(" + ClickHouseString(std::string_view(text)) + ", 'UTC')";
}

// lower() of a server's String folds A-Z only, as NOCASE does.
std::string FoldAscii(QByteArray bytes)
{
    for (char &c : bytes) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return bytes.toStdString();
}

} // namespace

QVariantList ListRowValues(std::span<const std::string> fields)
{
    const auto columns = size_t(LogColumnNames().size());
    // Checked before the loop, which indexes the fields by column.
    if (fields.size() != columns)
        throw StepError(QStringLiteral("unexpected row in the answer of the ClickHouse server"));
    QVariantList values;
    values.reserve(qsizetype(columns));
    for (size_t column = 0; column < columns; ++column) {
        const std::string &field = fields[column];
        if (column == 3) // 送信ﾊﾞｲﾄ
            values.append(ClickHouseNumber(field));
        else
            values.append(QString::fromUtf8(field.data(), qsizetype(field.size())));
    }
    return values;
}

ClickHouseListOrder::ClickHouseListOrder(const ListSortTerm &sort) : m_ascending(sort.order == Qt::AscendingOrder)
{
    m_column = sort.expression.trimmed();
    // Only one outer pair of brackets goes: "[abc]" becomes "abc", and a plain "abc" stays.
    if (m_column.startsWith(QLatin1Char('[')) && m_column.endsWith(QLatin1Char(']')))
        m_column = m_column.mid(1, m_column.size() - 2);
    // An unknown name falls back to the time column, so no unchecked text from the sort term
    // reaches the SQL.
    if (!ClickHouseColumnKindOf(m_column, m_kind)) {
        m_column = TimeColumn();
        m_kind = ClickHouseColumnKind::Time;
    }
    const std::string identifier = ClickHouseIdentifier(m_column);
    m_sortValue = m_kind == ClickHouseColumnKind::Text ? "lower(" + identifier + ")" : identifier;
    m_pair = "(" + m_sortValue + ", " + ClickHouseIdentifier(TimeColumn()) + ")";
}

std::string ClickHouseListOrder::pairFields() const
{
    return m_sortValue + ", toString(" + ClickHouseIdentifier(TimeColumn()) + ")";
}

ListPairKey ClickHouseListOrder::pairKey(const QVariantList &values) const
{
    // The row holds the text as stored, not folded; the overload below folds it, so that this key
    // equals one read through pairFields().
    const QVariant sortValue = values.value(LogColumnNames().indexOf(m_column));
    const std::string time = values.value(LogColumnNames().indexOf(TimeColumn())).toString().toStdString();
    return pairKey(sortValue.toString().toUtf8().toStdString(), time);
}

ListPairKey ClickHouseListOrder::pairKey(const std::string &sortField, const std::string &timeField) const
{
    switch (m_kind) {
    case ClickHouseColumnKind::Text:
        // A field from pairFields() is lowered already, and folding it again changes nothing; a
        // shown row's text needs it.
        return {FoldAscii(QByteArray::fromStdString(sortField)), 0, timeField};
    case ClickHouseColumnKind::Time:
        return {sortField, 0, timeField};
    case ClickHouseColumnKind::Bytes:
        break;
    }
    // A byte count travels as a number, since as texts "9" would sort after "10".
    return {{}, ClickHouseNumber(sortField), timeField};
}

std::string ClickHouseListOrder::literal(const ListPairKey &key) const
{
    std::string sortLiteral;
    switch (m_kind) {
    case ClickHouseColumnKind::Text:
        sortLiteral = ClickHouseString(std::string_view(key.sortValue));
        break;
    case ClickHouseColumnKind::Time:
        sortLiteral = TimeLiteral(key.sortValue);
        break;
    case ClickHouseColumnKind::Bytes:
        sortLiteral = "toInt64(" + std::to_string(key.number) + ")";
        break;
    }
    return "(" + sortLiteral + ", " + TimeLiteral(key.time) + ")";
}

int ClickHouseListOrder::compare(const ListPairKey &a, const ListPairKey &b) const
{
    // std::string compares its bytes as unsigned, as the server does; times
    // are texts of one width.
    int order = m_kind == ClickHouseColumnKind::Bytes ? (a.number > b.number) - (a.number < b.number)
                                                       : a.sortValue.compare(b.sortValue);
    if (order == 0)
        order = a.time.compare(b.time);
    // The tie-break by time turns round with the sort value: a descending list shows the later of
    // two equal rows first.
    return m_ascending ? order : -order;
}

std::string ClickHouseListOrder::termsWith(const std::string &word, bool all) const
{
    // Each term carries the direction itself, because in SQL a direction applies to its own term
    // only.
    std::string terms = m_sortValue + word + ", " + ClickHouseIdentifier(TimeColumn()) + word;
    if (all) {
        for (const QString &column : LogColumnNames()) {
            // The time is already the second term. The sort column does come again, now unfolded,
            // which gives "A" and "a" a fixed order.
            if (column != TimeColumn())
                terms += ", " + ClickHouseIdentifier(column) + word;
        }
    }
    return terms;
}

std::string ClickHouseListOrder::pairOrder(bool forward) const
{
    // Going backward through a descending list is ascending: forward and m_ascending are both
    // false, hence equal.
    return termsWith(forward == m_ascending ? " ASC" : " DESC", false);
}

std::string ClickHouseListOrder::rowOrder(bool forward) const
{
    return termsWith(forward == m_ascending ? " ASC" : " DESC", true);
}

std::string ClickHouseListOrder::pairFrom(const ListPairKey &key, bool forward, bool strict) const
{
    // "up" means towards greater values. For a descending list read forward it is false, so the
    // strict test becomes "<" and the other "<=".
    const bool up = forward == m_ascending;
    const std::string op = up ? (strict ? " > " : " >= ") : (strict ? " < " : " <= ");
    std::string test = m_pair + op + literal(key);
    // Stays inclusive even when strict: it only narrows the range, and the pair's own comparison
    // excludes the key.
    if (m_kind == ClickHouseColumnKind::Time)
        test += " AND " + ClickHouseIdentifier(TimeColumn()) + (up ? " >= " : " <= ") + TimeLiteral(key.time);
    return test;
}

} // namespace quilvo
