/*
 * Keeps a table of import records inside a log database, next to the rows they describe. Entries
 * go in and out through one shared column list, so reading and writing agree on positions. Most
 * functions work on the caller's open connection and leave the transaction to the caller, which
 * lets an append or a merge commit ledger and rows together; WriteFileLedger instead opens the
 * file and runs its own transaction. A missing table counts as an empty ledger when reading or
 * merging, while a single-entry write needs the table made first.
 */
#include "analyzer/logdb/FileLedger.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "common/ErrorReport.h"
#include <sqlite3.h>

namespace quilvo {

namespace {

// The order is a contract: ReadFileLedger reads columns 0 to 9 by position into LedgerEntry, and
// WriteFileLedgerEntry binds 1 to 10 in the same order. A new column has to go into both, the
// placeholders and the CREATE TABLE.
const char *const kColumns = "id, log, size, head_bytes, head_hash, bytes_taken, lines_taken, last_line_start, "
                             "last_line_hash, taken_at";

QString Text(sqlite3_stmt *statement, int column)
{
    // A NULL column gives a null pointer with length 0, which becomes an empty string.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

void BindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array is gone before the
    // statement is stepped.
    sqlite3_bind_text(statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// schema is pasted into the SQL, since a schema name cannot be a bound value; it must be a plain
// identifier such as main or src.
bool HasLedger(sqlite3 *db, const char *schema, const QString &path)
{
    const QByteArray sql = QByteArray("SELECT count(*) FROM ") + schema +
                           ".sqlite_master WHERE type = 'table' AND name = '" + kLedgerTable + "'";
    SqliteStatement statement =
        PrepareSql(db, sql.constData(), QStringLiteral("cannot read the ledger of %1").arg(path));
    // count(*) gives one row even when nothing matches, so any other result is an error.
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        ThrowSqliteError(db, QStringLiteral("cannot read the ledger of %1").arg(path));
    return sqlite3_column_int(statement.get(), 0) > 0;
}

} // namespace

void MakeFileLedger(sqlite3 *db, const QString &path)
{
    ExecSql(db,
            (QByteArray("CREATE TABLE IF NOT EXISTS ") + kLedgerTable +
             " (id TEXT PRIMARY KEY, log TEXT NOT NULL, size INTEGER NOT NULL, head_bytes INTEGER NOT NULL, "
             "head_hash TEXT NOT NULL, bytes_taken INTEGER NOT NULL, lines_taken INTEGER NOT NULL, "
             "last_line_start INTEGER NOT NULL, last_line_hash TEXT NOT NULL, taken_at TEXT NOT NULL)")
                .constData(),
            QStringLiteral("cannot make the ledger of %1").arg(path));
}

Ledger ReadFileLedger(sqlite3 *db, const QString &path)
{
    Ledger ledger;
    if (!HasLedger(db, "main", path))
        return ledger;
    const QString context = QStringLiteral("cannot read the ledger of %1").arg(path);
    SqliteStatement statement =
        PrepareSql(db, (QByteArray("SELECT ") + kColumns + " FROM " + kLedgerTable).constData(), context);
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        sqlite3_stmt *row = statement.get();
        ledger.push_back({Text(row, 0), Text(row, 1), sqlite3_column_int64(row, 2), sqlite3_column_int64(row, 3),
                          Text(row, 4), sqlite3_column_int64(row, 5), sqlite3_column_int64(row, 6),
                          sqlite3_column_int64(row, 7), Text(row, 8), Text(row, 9)});
    }
    // The loop also ends on an error; throwing here keeps a partly read ledger from passing as a
    // complete one.
    if (rc != SQLITE_DONE)
        ThrowSqliteError(db, context);
    return ledger;
}

// The primary key on id is what makes OR REPLACE overwrite: the old row goes as a whole, with no
// field kept from it.
void WriteFileLedgerEntry(sqlite3 *db, const QString &path, const LedgerEntry &entry)
{
    const QString context = QStringLiteral("cannot write the ledger of %1").arg(path);
    SqliteStatement statement = PrepareSql(
        db,
        (QByteArray("INSERT OR REPLACE INTO ") + kLedgerTable + " (" + kColumns + ") VALUES (?,?,?,?,?,?,?,?,?,?)")
            .constData(),
        context);
    sqlite3_stmt *s = statement.get();
    BindText(s, 1, entry.id);
    BindText(s, 2, entry.log);
    sqlite3_bind_int64(s, 3, entry.size);
    sqlite3_bind_int64(s, 4, entry.headBytes);
    BindText(s, 5, entry.headHash);
    sqlite3_bind_int64(s, 6, entry.bytesTaken);
    sqlite3_bind_int64(s, 7, entry.linesTaken);
    sqlite3_bind_int64(s, 8, entry.lastLineStart);
    BindText(s, 9, entry.lastLineHash);
    BindText(s, 10, entry.takenAt);
    if (sqlite3_step(s) != SQLITE_DONE)
        ThrowSqliteError(db, context);
}

void WriteFileLedger(const QString &path, const Ledger &entries)
{
    SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadWrite);
    const QString context = QStringLiteral("cannot write the ledger of %1").arg(path);
    // Takes the write lock at once, and stays outside the try because a failed BEGIN leaves
    // nothing to roll back.
    ExecSql(db.get(), "BEGIN IMMEDIATE", context);
    try {
        MakeFileLedger(db.get(), path);
        for (const LedgerEntry &entry : entries)
            WriteFileLedgerEntry(db.get(), path, entry);
        ExecSql(db.get(), "COMMIT", context);
    } catch (const StepError &) {
        // The result is ignored so that the caller gets the first error, even if SQLite has
        // already ended the transaction itself.
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// On equal times the entry already in main stays, because the comparison is >=. A source without a
// ledger returns early, so main is not given an empty table. path serves the error texts.
void MergeFileLedger(sqlite3 *db, const char *schema, const QString &path)
{
    if (!HasLedger(db, schema, path))
        return;
    MakeFileLedger(db, path);
    // The newer of two entries of one content stays; the times are UTC texts of one format, ordered as texts.
    const QByteArray sql = QByteArray("INSERT OR REPLACE INTO main.") + kLedgerTable + " (" + kColumns + ") SELECT " +
                           kColumns + " FROM " + schema + "." + kLedgerTable +
                           " AS s WHERE NOT EXISTS (SELECT 1 FROM main." + kLedgerTable +
                           " AS m WHERE m.id = s.id AND m.taken_at >= s.taken_at)";
    ExecSql(db, sql.constData(), QStringLiteral("cannot merge the ledger into %1").arg(path));
}

} // namespace quilvo
