#pragma once
// The rows of a list window for its CSV file, streamed from the database: one
// forward-only statement in the window's order, each value formatted as the
// grid shows it (GridValueText), so memory stays the same for ten rows or ten
// million. Only the visible columns are read from each row.
#include "analyzer/browse/ListQuery.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "analyzer/output/CsvRowSource.h"
#include <QList>

namespace quilvo {

class TallySource;

class ListCsvSource : public CsvRowSource {
public:
    // db: a read-only connection with the Jet-dialect functions; it outlives
    // the source. columns: the visible columns of the query's result, in
    // order. rowCount: the list's COUNT.
    ListCsvSource(TallySource &db, ListQuery query, QList<int> columns, qint64 rowCount);

    void rewind() override;
    QStringList headings() const override { return m_headings; }
    qint64 rowCount() const override { return m_rowCount; }
    bool next(QStringList &texts) override;

private:
    TallySource &m_db;
    ListQuery m_query;
    QList<int> m_columns;
    qint64 m_rowCount;
    SqliteStatement m_rows;
    QStringList m_headings;
};

} // namespace quilvo
