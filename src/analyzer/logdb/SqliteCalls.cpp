/*
 * Opens SQLite connections, prepares and runs statements, and turns each failure into a StepError.
 * Connections and statements are handed back in owning handles, which close or finalize them when
 * they go out of scope. ThrowSqliteError reads the error state SQLite keeps on the connection, so
 * it has to run before another call on that connection replaces it.
 */
#include "analyzer/logdb/SqliteCalls.h"
#include "common/ErrorReport.h"
#include <cstring>

namespace quilvo {

SqliteHandle OpenSqlite(const QString &path, SqliteOpen mode)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case SqliteOpen::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case SqliteOpen::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case SqliteOpen::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite usually returns a handle even when opening fails. Owning it before rc is checked
    // closes it on every throw below, after its message has been read.
    SqliteHandle db(raw);
    const QString context = QStringLiteral("cannot open database %1").arg(path);
    if (rc != SQLITE_OK) {
        // No handle means SQLite could not allocate one, so there is no connection to ask for a
        // message.
        if (!db)
            throw StepError(context + QStringLiteral(": out of memory"), SQLITE_NOMEM);
        ThrowSqliteError(db.get(), context);
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // SQLite quietly falls back to reading when the file is write-protected.
    if (mode != SqliteOpen::ReadOnly && sqlite3_db_readonly(db.get(), "main") == 1)
        throw StepError(context + QStringLiteral(" for writing: the file is read-only"), SQLITE_READONLY);
    return db;
}

void ThrowSqliteError(sqlite3 *db, const QString &context)
{
    const int code = sqlite3_extended_errcode(db);
    const QString message = QStringLiteral("%1: %2").arg(context, QString::fromUtf8(sqlite3_errmsg(db)));
    // A file SQLite cannot open, write or lock says only that; the system's
    // error behind it tells a refused folder or a full disk from the rest.
    const int systemError = sqlite3_system_errno(db);
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_FULL:
        if (systemError != 0) {
            const int number = FileErrorNumberOfSystemError(systemError, QString());
            if (number == file_error::kAccessDenied || number == file_error::kDiskFull)
                throw StepError(message + QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemError))),
                                number);
        }
        break;
    default:
        break;
    }
    throw StepError(message, code);
}

void ExecSql(sqlite3 *db, const char *sql, const QString &context)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        ThrowSqliteError(db, context);
}

SqliteStatement PrepareSql(sqlite3 *db, const char *sql, const QString &context)
{
    sqlite3_stmt *raw = nullptr;
    // The length -1 reads sql up to its terminating zero. Only the first statement is compiled.
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        ThrowSqliteError(db, context);
    return SqliteStatement(raw);
}

} // namespace quilvo
