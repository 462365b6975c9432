/*
 * Serves single rows of a list query from a small cache of pages and fills that cache through one
 * open cursor. row() has readPage() fetch a missing page; that reads on if canReadOn() allows it,
 * otherwise openCursorFor() chooses direction and limit for a new cursor. m_direction, m_nextRow
 * and m_cursorEnd place the cursor in list row numbers, even when it runs backward, and must
 * change together with it.
 */
#include "analyzer/browse/RowPager.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/SqlCondition.h"
#include "common/ErrorReport.h"
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>

namespace quilvo {

RowPager::RowPager(QSqlDatabase db, ListQuery query, qint64 rowCount)
    : m_db(db), m_query(std::move(query)), m_rowCount(std::max<qint64>(rowCount, 0)), m_cursor(db)
{
    m_needsSort = !m_query.OrderIsIndexed();
    // A file whose import was aborted has no indexes.
    const QString orderIndex = m_query.OrderIndex();
    QSqlQuery facts(db);
    // If this lookup fails or finds no index, m_orderIndex stays empty and paging goes on without
    // naming one; it is not treated as an error.
    if (!orderIndex.isEmpty() &&
        facts.prepare(QStringLiteral("SELECT (SELECT MAX(rowid) FROM WWW), "
                                     "EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?)"))) {
        facts.addBindValue(orderIndex);
        if (facts.exec() && facts.next() && facts.value(1).toBool()) {
            m_tableRows = facts.value(0).toLongLong();
            m_orderIndex = orderIndex;
        }
    }
    // This cursor gives the column names and stays open at row 0, so the first page can be read
    // from it.
    openCursor(ReadDirection::Forward, 0, m_needsSort ? kCursorRows : -1);
    const QSqlRecord record = m_cursor.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns.append(record.fieldName(i));
}

// The reference points into the cache and may end with the next call, which can evict its page.
// Index 1000 is offset 232 of page 3.
const QVariantList &RowPager::row(qint64 index)
{
    static const QVariantList none;
    if (index < 0 || index >= m_rowCount)
        return none;
    const qint64 page = index / kPageRows;
    auto found = m_pages.find(page);
    if (found == m_pages.end()) {
        // readPage() may throw; the cache is changed only after it returns, so a failed page is
        // not remembered and is tried again on the next call.
        remember(page, readPage(page));
        found = m_pages.find(page);
    } else {
        m_recent.removeOne(page);
        m_recent.append(page);
    }
    const qsizetype offset = qsizetype(index % kPageRows);
    return offset < found->size() ? found->at(offset) : none;
}

RowPager::Page RowPager::readPage(qint64 page)
{
    const qint64 first = page * kPageRows;
    // The last page may be short: with 600 rows, page 2 covers rows 512 to 599.
    const qint64 last = std::min(first + kPageRows, m_rowCount) - 1;
    if (!canReadOn(m_direction, first, last))
        openCursorFor(page, first, last);
    Page rows;
    rows.reserve(last - first + 1);
    if (m_direction == ReadDirection::Forward) {
        while (m_nextRow < first)
            nextRow();
        while (m_nextRow <= last)
            rows.append(nextRow());
    } else {
        while (m_nextRow > last)
            nextRow();
        // A backward cursor delivers falling row numbers, so prepending puts the page back in list
        // order.
        while (m_nextRow >= first)
            rows.prepend(nextRow());
    }
    ++m_pagesRead;
    m_lastPageRead = page;
    return rows;
}

bool RowPager::canReadOn(ReadDirection direction, qint64 first, qint64 last) const
{
    if (!m_cursorOpen || direction != m_direction)
        return false;
    // The whole page must lie before the cursor's end: a cursor of 4096 rows from row 0 can serve
    // page 15 (3840 to 4095) but not page 16.
    if (direction == ReadDirection::Forward)
        return first >= m_nextRow && first - m_nextRow <= kReadOnLimit && last < m_cursorEnd;
    return last <= m_nextRow && m_nextRow - last <= kReadOnLimit && first > m_cursorEnd;
}

void RowPager::openCursorFor(qint64 page, qint64 first, qint64 last)
{
    // The starting value -2 of m_lastPageRead makes both tests false for the first page read.
    const bool down = page == m_lastPageRead + 1;
    const bool up = page == m_lastPageRead - 1;
    // Fewer rows before the page than after it means forward. With 10000 rows, page 30 has 7680
    // before and 2064 after, so it is read backward.
    ReadDirection direction = first <= m_rowCount - 1 - last ? ReadDirection::Forward : ReadDirection::Backward;
    if (down || up)
        direction = down ? ReadDirection::Forward : ReadDirection::Backward;
    qint64 limit = -1;
    if (m_needsSort)
        limit = (down || up) && m_cursorLimit > 0 ? 2 * m_cursorLimit : kCursorRows;
    openCursor(direction, direction == ReadDirection::Forward ? first : last, limit);
}

void RowPager::openCursor(ReadDirection direction, qint64 startRow, qint64 limit)
{
    // skip counts from the end where the query starts: backward from row 7935 of 10000 it is 2064.
    const qint64 skip = direction == ReadDirection::Forward ? startRow : m_rowCount - 1 - startRow;
    const BoundSql sql = m_query.PagedSql(direction, std::max<qint64>(skip, 0), limit,
                                          readsAlongOrderIndex(skip) ? m_orderIndex : QString());
    // Marked closed before anything can throw, so after a failure canReadOn() refuses and the next
    // read opens a new cursor.
    m_cursorOpen = false;
    m_cursor.finish();
    m_cursor.setForwardOnly(true);
    if (!m_cursor.prepare(sql.text))
        throw SqlStepError(m_cursor.lastError());
    BindValues(m_cursor, sql.values);
    if (!m_cursor.exec())
        throw SqlStepError(m_cursor.lastError());
    m_direction = direction;
    m_nextRow = startRow;
    m_cursorLimit = limit;
    if (limit < 0)
        m_cursorEnd = direction == ReadDirection::Forward ? m_rowCount : -1;
    else
        m_cursorEnd = direction == ReadDirection::Forward ? startRow + limit : startRow - limit;
    m_cursorOpen = true;
}

// Reading along the order's index to the first page wanted tests about
// (skip + a page) x table rows / list rows rows in index order; SQLite's
// other choice finds the list's rows through another index and sorts them,
// fetching every row of the list at random, some ten times the cost of a row
// read in order. Far from both ends of a list that holds few of the table's
// rows, that is the cheaper way.
bool RowPager::readsAlongOrderIndex(qint64 skip) const
{
    if (m_orderIndex.isEmpty() || m_rowCount <= 0)
        return false;
    // For 10000 list rows in a table of 1000000, skip 0 tests 25600 rows, below the limit of
    // 100000, and uses the index; skip 5000 tests 525600 and does not.
    const double tested = double(std::max<qint64>(skip, 0) + kPageRows) * double(m_tableRows) / double(m_rowCount);
    return tested < 10.0 * double(m_rowCount);
}

QVariantList RowPager::nextRow()
{
    QVariantList values;
    if (m_cursorOpen && m_cursor.next()) {
        values.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            values.append(m_cursor.value(i));
    } else if (m_cursor.lastError().isValid()) {
        m_cursorOpen = false;
        throw SqlStepError(m_cursor.lastError());
    }
    // The position moves even when the query has run out and the row is empty; otherwise the loops
    // in readPage() would not end.
    m_nextRow += m_direction == ReadDirection::Forward ? 1 : -1;
    return values;
}

void RowPager::remember(qint64 page, Page rows)
{
    m_pages.insert(page, std::move(rows));
    m_recent.append(page);
    // The front is the page unused for longest. The new page was appended last, so it survives the
    // eviction.
    while (m_recent.size() > kCachedPages)
        m_pages.remove(m_recent.takeFirst());
}

} // namespace quilvo
