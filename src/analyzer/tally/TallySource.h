#pragma once
// A read-only connection of its own on a log database file for the tallies,
// with the Jet-dialect SQL functions registered, stepping rows through the
// SQLite API (millions of rows; the Qt driver's per-value copies cost more
// than the count). Use from the thread that made it.
#include "analyzer/browse/ViewQuery.h"
#include "analyzer/logdb/SqliteCalls.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

namespace quilvo {

class TallySource {
public:
    // Opens the existing file at path. Throws StepError.
    explicit TallySource(const QString &path);

    // Runs query and calls row for each result row. Throws StepError.
    void forEachRow(const BoundSql &query, const std::function<void(sqlite3_stmt *)> &row);
    // The statement of sql with its values bound, for a caller that steps it
    // itself. Throws StepError.
    SqliteStatement prepare(const QString &sql, const QVariantList &values);
    // The lines of EXPLAIN QUERY PLAN for query ("SCAN WWW USING ..."). Throws StepError.
    QStringList queryPlan(const BoundSql &query);
    // Whether SQLite can test filter on the entries of the index named column
    // (the column's own) without fetching a record; false without that index.
    // Throws StepError.
    bool indexCovers(const QString &column, const SqlCondition &filter);
    // The largest rowid of WWW, 0 for an empty table: where the tallies split it in two.
    qint64 lastRowid();
    // For counts that prepare their own statements; owned by this source.
    sqlite3 *handle() const { return m_db.get(); }
    const QString &path() const { return m_path; }

private:
    QString m_path;
    SqliteHandle m_db;
};

// The text of a result column as UTF-8 bytes; NULL reads as empty text.
std::string_view ColumnText(sqlite3_stmt *statement, int column);

} // namespace quilvo
