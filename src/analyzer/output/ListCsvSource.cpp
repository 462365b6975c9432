#include "analyzer/output/ListCsvSource.h"
#include "analyzer/browse/ListWindowText.h"
#include "analyzer/tally/TallySource.h"

namespace quilvo {

ListCsvSource::ListCsvSource(TallySource &db, ListQuery query, QList<int> columns, qint64 rowCount)
    : m_db(db), m_query(std::move(query)), m_columns(std::move(columns)), m_rowCount(rowCount)
{
}

void ListCsvSource::rewind()
{
    // LIMIT -1: every row, in the order (and tie-break) the grid pages in.
    const BoundSql sql = m_query.PagedSql(ReadDirection::Forward, 0, -1);
    // A new statement replaces the previous one, so calling rewind() again starts over at the
    // first row.
    m_rows = m_db.prepare(sql.text, sql.values);
    m_headings.clear();
    for (const int column : m_columns)
        m_headings.append(QString::fromUtf8(sqlite3_column_name(m_rows.get(), column)));
}

bool ListCsvSource::next(QStringList &texts)
{
    // Only SQLITE_DONE is a normal end. Other codes throw, so that a read error is not taken for
    // the end of a shorter list.
    const int rc = sqlite3_step(m_rows.get());
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            ThrowSqliteError(m_db.handle(), QStringLiteral("cannot read the rows of the list"));
        return false;
    }
    texts.resize(m_columns.size());
    // The columns are positions in the query's result: with columns 0 and 2, texts[1] holds result
    // column 2.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        texts[i] = GridValueText(ColumnValue(m_rows.get(), m_columns[i]));
    return true;
}

} // namespace quilvo
