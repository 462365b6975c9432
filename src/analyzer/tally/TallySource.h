#pragma once
// A read-only connection of its own on a log database file for the tallies,
// with the Jet-dialect SQL functions registered, stepping rows through the
// SQLite API (millions of rows; the Qt driver's per-value copies cost more
// than the count). Use from the thread that made it.
#include "analyzer/browse/ViewQuery.h"
#include "analyzer/logdb/SqliteCalls.h"
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

namespace quilvo {

struct RecordScan;

// The columns of one record handed to TallySource::visitRecords, in the
// scan's order.
using RecordValues = sqlite3_value **;

class TallySource {
public:
    // Opens the existing file at path. Throws StepError.
    explicit TallySource(const QString &path);

    // Runs query and calls row for each result row. Throws StepError.
    void forEachRow(const BoundSql &query, const std::function<void(sqlite3_stmt *)> &row);
    // Calls visit(values) for each record of scan, in the order SQLite reads
    // them (an index named by the scan is walked in its order). The records
    // reach visit through an aggregate function of this connection instead
    // of one step each, which takes a third to a half off a walk of millions
    // of entries. visit may run other statements on this connection, but not
    // visitRecords. Throws StepError, or what visit threw.
    template <typename Visit> void visitRecords(const RecordScan &scan, Visit &&visit)
    {
        using Callable = std::remove_reference_t<Visit>;
        visitRecords(scan, [](void *callable, RecordValues values) { (*static_cast<Callable *>(callable))(values); },
                     &visit);
    }
    // The statement of sql with its values bound, for a caller that steps it
    // itself. Throws StepError.
    SqliteStatement prepare(const QString &sql, const QVariantList &values);
    // The lines of EXPLAIN QUERY PLAN for query ("SCAN WWW USING ..."). Throws StepError.
    QStringList queryPlan(const BoundSql &query);
    // Whether column has an index of its own name (an aborted import leaves
    // a file without its text indexes). Throws StepError.
    bool hasIndex(const QString &column);
    // Whether SQLite can test filter on the entries of the index named column
    // (the column's own) without fetching a record; false without that index.
    // Throws StepError.
    bool indexCovers(const QString &column, const SqlCondition &filter);
    // The largest rowid of WWW, 0 for an empty table: where the tallies split it in two.
    qint64 lastRowid();
    // For counts that prepare their own statements; owned by this source.
    sqlite3 *handle() const { return m_db.get(); }
    const QString &path() const { return m_path; }

    // What the visiting aggregate function calls; SQLite keeps its address.
    struct RecordVisitor {
        void (*call)(void *callable, RecordValues values) = nullptr;
        void *callable = nullptr;
        std::exception_ptr error; // what call threw, thrown again after the statement stops
    };

private:
    void visitRecords(const RecordScan &scan, void (*call)(void *, RecordValues), void *callable);

    QString m_path;
    SqliteHandle m_db;
    std::unique_ptr<RecordVisitor> m_visitor;
};

// The text of a result column as UTF-8 bytes; NULL reads as empty text.
std::string_view ColumnText(sqlite3_stmt *statement, int column);
// The same of a visited record's column.
std::string_view ValueText(RecordValues values, int column);
inline qint64 ValueInt64(RecordValues values, int column)
{
    return sqlite3_value_int64(values[column]);
}

} // namespace quilvo
