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
