#pragma once
// Thin owning wrappers over the raw SQLite API for the bulk paths (schema,
// loading, dump) where the Qt driver is too slow or too narrow. Every failure
// throws StepError carrying SQLite's message and extended result code.
#include <QString>
#include <memory>
#include <sqlite3.h>

namespace quilvo {

struct SqliteCloser {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

enum class SqliteOpen {
    ReadOnly,  // the file must exist
    ReadWrite, // the file must exist and be writable
    Create     // created when missing
};

// Opens path for use by the calling thread only. Throws StepError.
SqliteHandle OpenSqlite(const QString &path, SqliteOpen mode);

// Throws StepError with "context: <SQLite message>" and the extended code of db.
[[noreturn]] void ThrowSqliteError(sqlite3 *db, const QString &context);

// Runs one or more statements that return no rows. Throws StepError with
// "context: <SQLite message>".
void ExecSql(sqlite3 *db, const char *sql, const QString &context);

// Prepares one statement. Throws StepError as ExecSql does.
SqliteStatement PrepareSql(sqlite3 *db, const char *sql, const QString &context);

} // namespace quilvo
