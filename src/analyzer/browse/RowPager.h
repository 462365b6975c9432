#pragma once
// The rows of a list query read a page at a time, so that opening, paging and
// jumping to either end of a list of millions of rows take about the same
// time and memory as a list of a thousand. The row count comes from the
// list's own COUNT query. One cursor stays open for reading on: moving down
// from the top reads forward, moving up from the bottom reads the reversed
// order; a far jump opens a new cursor from the nearer end, reading on moves
// past the cursor's end opens one in the direction of the movement. Where the
// order has no index, a cursor returns a limited number of rows (kCursorRows
// after a jump, twice the last limit when reading on), so that a screen costs
// one scan of the list instead of a sort of all of it.
#include "analyzer/browse/ListQuery.h"
#include "analyzer/browse/ServerList.h"
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace quilvo {

class RowPager final : public ListRows {
public:
    static constexpr int kPageRows = 256;
    static constexpr int kCachedPages = 24;
    // A target up to this many rows past the open cursor is reached by reading on.
    static constexpr qint64 kReadOnLimit = 8 * kPageRows;
    static constexpr qint64 kCursorRows = 16 * kPageRows;

    // rowCount is the list's COUNT. Runs the query once for its column names.
    // Throws StepError when the database refuses it. db must outlive the pager.
    RowPager(QSqlDatabase db, ListQuery query, qint64 rowCount);

    qint64 rowCount() const override { return m_rowCount; }
    const QStringList &columnNames() const override { return m_columns; }

    // Row 0 <= index < rowCount(), one value per column; empty outside that
    // range. Positions hold only while rowCount is the query's true count.
    // Throws StepError.
    const QVariantList &row(qint64 index) override;

    // Pages read from the database so far (for measurements).
    qint64 pagesRead() const { return m_pagesRead; }

private:
    using Page = QList<QVariantList>;

    Page readPage(qint64 page);
    bool canReadOn(ReadDirection direction, qint64 first, qint64 last) const;
    void openCursorFor(qint64 page, qint64 first, qint64 last);
    // limit -1: every row from startRow on.
    void openCursor(ReadDirection direction, qint64 startRow, qint64 limit);
    bool readsAlongOrderIndex(qint64 skip) const;
    QVariantList nextRow();
    void remember(qint64 page, Page rows);

    QSqlDatabase m_db;
    ListQuery m_query;
    qint64 m_rowCount = 0;
    QStringList m_columns;

    QSqlQuery m_cursor;
    ReadDirection m_direction = ReadDirection::Forward;
    bool m_cursorOpen = false;
    bool m_needsSort = false; // the order has no index: SQLite sorts
    QString m_orderIndex;     // the order's index where the file has it
    qint64 m_tableRows = 0;   // the rows of the table (its largest rowid)
    qint64 m_cursorLimit = -1;
    qint64 m_nextRow = 0;   // the list row the cursor delivers next
    qint64 m_cursorEnd = 0; // the first list row past the cursor's last, in its direction

    QHash<qint64, Page> m_pages;
    QList<qint64> m_recent; // cached page numbers, most recently used last
    qint64 m_pagesRead = 0;
    qint64 m_lastPageRead = -2;
};

} // namespace quilvo
