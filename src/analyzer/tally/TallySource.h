#pragma once
// A read-only connection of its own on a log database file for the tallies,
// with the Jet-dialect SQL functions registered, stepping rows through the
// SQLite API (millions of rows; the Qt driver's per-value copies cost more
// than the count). Use from the thread that made it.
#include "analyzer/browse/ViewQuery.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "common/FileIdentity.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

namespace quilvo {

class LogDatabase;
struct RecordScan;

// How long a connection of the tallies waits for a writer's lock, as the
// program's other readers do: a writer holds it only while it commits.
constexpr int kTallyBusyTimeoutMs = 2000;

// The columns of one record handed to TallySource::visitRecords, in the
// scan's order.
using RecordValues = sqlite3_value **;

class TallySource {
public:
    // Opens the existing file at path. Throws StepError.
    explicit TallySource(const QString &path);
    // The source of a tally of what opened reads (a window's connection to
    // path; null for none): a connection of its own when path still names the
    // file opened has open, else opened's own connection (the file was
    // replaced since: its data is counted on that one connection, more
    // slowly). Throws StepError.
    static TallySource Of(const LogDatabase *opened, const QString &path);
    TallySource(TallySource &&) = default;
    TallySource &operator=(TallySource &&) = delete;
    ~TallySource();

    // A second connection reading the same data, for another thread: while
    // a snapshot is held here (ReadSnapshot) on a rollback-journal file, whose
    // lock then keeps every writer out, when path still names the file this
    // connection reads. nullopt otherwise. Throws StepError.
    std::optional<TallySource> sibling() const;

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
    // For counts that prepare their own statements; owned by this source
    // (or by the window it borrowed, see Of).
    sqlite3 *handle() const { return m_handle; }
    // Asked every few microseconds while a statement of this connection or
    // of a sibling made after runs, on the thread running it; true
    // interrupts the statement (StepError). Null or empty: none.
    void setInterruptCheck(std::shared_ptr<const std::function<bool()>> check);
    const QString &path() const { return m_path; }

    // What the visiting aggregate function calls; SQLite keeps its address.
    struct RecordVisitor {
        void (*call)(void *callable, RecordValues values) = nullptr;
        void *callable = nullptr;
        std::exception_ptr error; // what call threw, thrown again after the statement stops
    };

private:
    friend class ReadSnapshot;
    TallySource(const QString &path, sqlite3 *borrowed, const std::optional<FileIdentity> &identity);
    void visitRecords(const RecordScan &scan, void (*call)(void *, RecordValues), void *callable);
    // The same, stepping the rows one by one: a borrowed connection has no visitor.
    void stepRecords(sqlite3_stmt *statement, void (*call)(void *, RecordValues), void *callable);

    QString m_path;
    SqliteHandle m_owned; // empty on a borrowed connection
    sqlite3 *m_handle = nullptr;
    std::optional<FileIdentity> m_identity; // the file the connection opened, if known
    std::unique_ptr<RecordVisitor> m_visitor;
    int m_snapshots = 0;          // ReadSnapshot objects alive on this source
    bool m_rollbackJournal = false; // the file's mode, read when the snapshot began
    std::shared_ptr<const std::function<bool()>> m_interruptCheck; // shared with the siblings
};

// Interrupts the statements of connection once *check answers true (see
// TallySource::setInterruptCheck); check outlives the connection or is
// replaced first. Null: no more check.
void InterruptWhen(sqlite3 *connection, const std::function<bool()> *check);

// Holds one read transaction on source's connection while it lives, so that a
// tally reads one state of the file throughout: in a rollback-journal file the
// transaction's shared lock keeps every writer out, for the source's
// siblings too. Nested ones share the outer one. Waits for a writer's lock as
// long as the busy timeout; throws StepError.
class ReadSnapshot {
public:
    explicit ReadSnapshot(TallySource &source);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    TallySource &m_source;
    bool m_began = false; // the transaction is this object's to end
};

// The text of a result column as UTF-8 bytes; NULL reads as empty text.
std::string_view ColumnText(sqlite3_stmt *statement, int column);
// A result column's value as the Qt driver gives it to the grid's model:
// qlonglong, double, QString (UTF-8 text and blobs), invalid for NULL.
QVariant ColumnValue(sqlite3_stmt *statement, int column);
// The same of a visited record's column.
std::string_view ValueText(RecordValues values, int column);
inline qint64 ValueInt64(RecordValues values, int column)
{
    return sqlite3_value_int64(values[column]);
}

} // namespace quilvo
