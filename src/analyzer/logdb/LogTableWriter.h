#pragma once
// Bulk loading of WWW: one connection, one transaction, one prepared INSERT.
// Used by one thread at a time.
#include <QString>
#include <QtGlobal>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quilvo {

// One row in UTF-8 byte views, already cut to the column widths.
// The views need only stay valid until append() returns.
struct LogRow {
    std::string_view clientAddress;
    std::string_view userName;
    std::string_view accessTime;   // "YYYY-MM-DD HH:MM:SS"
    qint64 bytes = 0;
    std::string_view status;
    std::string_view method;
    std::string_view url;
    std::string_view parameters;
};

class LogTableWriter {
public:
    // Opens the database at path (made by MakeLogMdb) for loading. Throws StepError.
    explicit LogTableWriter(const QString &path);
    ~LogTableWriter();   // commits what was appended when commit() was not called
    LogTableWriter(const LogTableWriter &) = delete;
    LogTableWriter &operator=(const LogTableWriter &) = delete;

    void append(const LogRow &row);   // throws StepError (disk full, I/O error)
    void commit();                    // throws StepError
    qint64 rowsAppended() const { return m_rows; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    qint64 m_rows = 0;
    bool m_open = false;
};

} // namespace quilvo
