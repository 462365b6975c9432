#pragma once
// Bulk loading of WWW: one connection, one transaction, one prepared INSERT
// that stores a batch of rows per step. Used by one thread at a time.
#include <QString>
#include <QtGlobal>
#include <array>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quilvo {

// One row in UTF-8 byte views, already cut to the column widths.
// The views need only stay valid until append() returns.
struct LogRow {
    std::string_view clientAddress;
    std::string_view userName;
    std::string_view accessTime; // "YYYY-MM-DD HH:MM:SS"
    qint64 bytes = 0;
    std::string_view status;
    std::string_view method;
    std::string_view url;
    std::string_view parameters;
};

// The rows appended become visible to readers on commit() (or destruction).
// A failed append or commit throws StepError and leaves the file empty (zero
// bytes, so any reader finds no table WWW); the writer is then closed and
// every later append throws.
class LogTableWriter {
public:
    // Opens the database at path (made by MakeLogMdb) for loading. Throws StepError.
    explicit LogTableWriter(const QString &path);
    ~LogTableWriter(); // commits what was appended when commit() was not called
    LogTableWriter(const LogTableWriter &) = delete;
    LogTableWriter &operator=(const LogTableWriter &) = delete;

    void append(const LogRow &row); // throws StepError (disk full, I/O error)
    void commit();                  // throws StepError
    qint64 rowsAppended() const { return m_rows; }

private:
    static constexpr int batchRows = 16;
    static constexpr size_t batchBytes = 64 * 1024;

    void flush();
    void step(sqlite3_stmt *statement);
    // Closes the connection, empties the file at m_path (a failed write
    // without a journal leaves it unsound) and throws StepError.
    [[noreturn]] void fail(const QString &context);

    QString m_path;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;      // one row
    sqlite3_stmt *m_insertBatch = nullptr; // batchRows rows
    // Rows waiting for the next batch; their views point into m_bytes, which
    // never grows beyond its reserved capacity, so they stay valid.
    std::array<LogRow, batchRows> m_batch;
    int m_batched = 0;
    std::string m_bytes;
    qint64 m_rows = 0;
    bool m_open = false;
};

} // namespace quilvo
