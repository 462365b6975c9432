#pragma once
// Bulk loading of WWW: one connection, one prepared INSERT that stores a group
// of rows per step, and commits in runs of rows. The 接続日時 index is kept
// as the rows arrive (MakeTimeIndex). Used by one thread at a time.
#include "analyzer/logdb/RowSink.h"
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quilvo {

// Appended rows are pending until a commit stores them for good; append()
// commits by itself every kCommitRows rows (kCommitRowsInTransaction inside an
// owner's transaction). A failed write or commit rolls
// the file back to the last commit, so the file always holds exactly
// rowsCommitted() sound rows, and throws StepError; the pending rows are kept,
// so commit() retries them all, or dropPending() gives them up.
class LogTableWriter final : public RowSink {
public:
    static constexpr int kCommitRows = 8192;
    // A savepoint inside a transaction journals again every page an earlier one of that transaction changed;
    // appended to a large file, nearly every index page is such a page, so these savepoints are few.
    static constexpr int kCommitRowsInTransaction = 262144;
    // Rows per INSERT statement: fewer steps through the engine per row.
    static constexpr int kGroupRows = 64;

    // Opens the database at path (made by MakeLogMdb) for loading and makes
    // its 接続日時 index where missing. Throws StepError.
    explicit LogTableWriter(const QString &path);
    // Loads WWW of db (at path, for the messages), a connection its owner
    // keeps open in a transaction of its own: the rows' commits are then
    // savepoints inside it, which its owner commits or rolls back. Throws StepError.
    LogTableWriter(sqlite3 *db, const QString &path);
    ~LogTableWriter() override; // commits the pending rows; a failure keeps the rows committed before
    LogTableWriter(const LogTableWriter &) = delete;
    LogTableWriter &operator=(const LogTableWriter &) = delete;

    void append(const LogRow &row) override; // throws StepError (disk full, I/O error)
    void commit() override;                  // throws StepError
    void dropPending() override;
    qint64 rowsCommitted() const override { return m_committed; }
    qint64 rowsPending() const override { return static_cast<qint64>(m_pending.size()); }

    // Test seam: when set, asked before every write to the file; a nonzero
    // SQLite result code makes that write fail as if the engine had returned it.
    enum class Write { Rows, Commit };
    static void InjectFailures(std::function<int(Write)> injector);

private:
    struct PendingRow {
        std::array<std::size_t, 8> offset; // into m_bytes; texts in LogRow's order
        qint64 bytes;
    };

    LogRow pendingRow(std::size_t i) const;
    void writePending(); // writes the pending rows not yet in the open transaction
    void step(sqlite3_stmt *statement);
    int injected(Write write) const;
    // Rolls the file back to the last commit and throws StepError.
    [[noreturn]] void fail(const QString &context, int injectedCode = 0);

    void prepare(sqlite3 *db);

    QString m_path;
    sqlite3 *m_db = nullptr;
    bool m_ownsDb = true;
    std::size_t m_commitRows = kCommitRows;
    sqlite3_stmt *m_insert = nullptr;      // one row
    sqlite3_stmt *m_insertGroup = nullptr; // kGroupRows rows
    std::vector<PendingRow> m_pending;     // appended since the last commit
    std::string m_bytes;                   // their texts
    std::size_t m_written = 0;             // pending rows inside the open transaction
    bool m_inTransaction = false;
    qint64 m_committed = 0;
};

} // namespace quilvo
