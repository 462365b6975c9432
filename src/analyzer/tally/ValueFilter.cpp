#include "analyzer/tally/ValueFilter.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/tally/TallySource.h"
#include <QVariantList>

namespace quilvo {

QString ClientFilterColumn(const SqlCondition &filter)
{
    // Tested apart from the table, the filter may name no table and no rowid.
    if (filter.isEmpty() || filter.text.contains(QLatin1String("rowid"), Qt::CaseInsensitive) ||
        filter.text.contains(QLatin1String("WWW"), Qt::CaseInsensitive))
        return {};
    QString named;
    for (const QString &column : LogColumnNames()) {
        if (!filter.text.contains(column))
            continue;
        if (!named.isEmpty())
            return {};
        named = column;
    }
    return named == LogColumnNames()[0] ? named : QString();
}

namespace {

// Where the parenthesis opened at text[0] closes, outside quoted literals and
// names, and how many placeholders lie before it; nullopt when it does not.
std::optional<std::pair<qsizetype, qsizetype>> ClosingParenthesis(QStringView text)
{
    int depth = 0;
    qsizetype placeholders = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            ++placeholders;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth <= 0) {
            return depth == 0 && text.startsWith(QLatin1Char('(')) ? std::optional(std::pair{i, placeholders})
                                                                     : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::pair<SqlCondition, SqlCondition>> SplitAnd(const SqlCondition &filter)
{
    const QStringView text(filter.text);
    const std::optional<std::pair<qsizetype, qsizetype>> first = ClosingParenthesis(text);
    const QLatin1String join(") AND (");
    if (!first || !text.mid(first->first).startsWith(join))
        return std::nullopt;
    // The second side runs from its own parenthesis to the end of the text.
    const qsizetype second = first->first + join.size() - 1;
    const std::optional<std::pair<qsizetype, qsizetype>> last = ClosingParenthesis(text.mid(second));
    if (!last || second + last->first != text.size() - 1 || first->second + last->second != filter.values.size())
        return std::nullopt;
    return std::pair{SqlCondition{text.mid(1, first->first - 1).toString(), filter.values.mid(0, first->second)},
                     SqlCondition{text.mid(second + 1, last->first - 1).toString(), filter.values.mid(first->second)}};
}

ValueFilter::ValueFilter(TallySource &connection, const QString &column, const SqlCondition &filter)
    : m_db(connection.handle())
{
    // The value stands in for the column, TEXT COLLATE NOCASE like it, so the
    // filter compares and matches it as it would the record's.
    const QString sql = QStringLiteral("SELECT 1 FROM (SELECT CAST(? AS TEXT) COLLATE NOCASE AS %1) WHERE %2")
                            .arg(column, filter.text);
    m_test = connection.prepare(sql, QVariantList{QVariant()} + filter.values);
}

bool ValueFilter::keeps(const std::optional<std::string_view> &text)
{
    const bool null = !text;
    if (null && m_nullKept)
        return *m_nullKept;
    if (!null && m_hasLast && *text == m_lastText)
        return m_lastKept;
    sqlite3_reset(m_test.get());
    const int bound = null ? sqlite3_bind_null(m_test.get(), 1)
                           : sqlite3_bind_text(m_test.get(), 1, text->data(), int(text->size()), SQLITE_STATIC);
    if (bound != SQLITE_OK)
        ThrowSqliteError(m_db, QStringLiteral("cannot test the tally's filter"));
    const int rc = sqlite3_step(m_test.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        ThrowSqliteError(m_db, QStringLiteral("cannot test the tally's filter"));
    if (null) {
        m_nullKept = rc == SQLITE_ROW;
        return *m_nullKept;
    }
    m_lastText.assign(*text);
    m_hasLast = true;
    m_lastKept = rc == SQLITE_ROW;
    return m_lastKept;
}

} // namespace quilvo
