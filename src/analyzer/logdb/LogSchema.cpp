#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

namespace quilvo {

namespace {

// Texts compare without regard to letter case, as the tallies group them;
// the access time sorts and compares in time order as text.
const char *const createTable = "CREATE TABLE WWW ("
                                "ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ TEXT COLLATE NOCASE, "
                                "ﾕｰｻﾞ名 TEXT COLLATE NOCASE, "
                                "接続日時 TEXT, "
                                "送信ﾊﾞｲﾄ INTEGER, "
                                "ｻｰﾋﾞｽ状態 TEXT COLLATE NOCASE, "
                                "操作内容 TEXT COLLATE NOCASE, "
                                "対象URL TEXT COLLATE NOCASE, "
                                "ﾊﾟﾗﾒｰﾀ TEXT COLLATE NOCASE)";

// Large pages: fewer, fuller b-tree pages for the bulk load and the index
// builds. Only the page size in the file's header changes; every SQLite
// reader follows it.
const char *const pageSize = "PRAGMA page_size=32768;";

// IndexedColumnNames lists these columns.
const char *const createTimeIndex = "CREATE INDEX IF NOT EXISTS 接続日時 ON WWW(接続日時);";
const char *const createIndexes = "BEGIN;"
                                  "CREATE INDEX IF NOT EXISTS 接続日時 ON WWW(接続日時);"
                                  "CREATE INDEX IF NOT EXISTS 対象URL ON WWW(対象URL);"
                                  "CREATE INDEX IF NOT EXISTS ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ ON WWW(ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ);"
                                  "COMMIT;";

// Two scalar subqueries: each is one lookup at an end of the 接続日時 index.
const char *const readPeriod = "SELECT (SELECT MIN(接続日時) FROM WWW), (SELECT MAX(接続日時) FROM WWW)";

void RemoveFile(const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw StepError(QStringLiteral("cannot delete the existing file %1").arg(path));
}

QDateTime ColumnDateTime(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    const QString value = QString::fromUtf8(text);
    const QDateTime result = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!result.isValid())
        throw StepError(QStringLiteral("unreadable access time '%1' in the table WWW").arg(value));
    return result;
}

// Settings for a fast index build on a scratch working file: a parallel
// sorter, a bounded cache (the sorter keeps that much per worker in memory
// before it spills sorted runs to temporary files, so memory stays flat
// whatever the row count) and no fsync. The rollback journal stays on: the build
// appends new pages, which need no journal entry, so it costs almost nothing,
// and a failure (disk full, crash) rolls back to the unindexed table instead
// of leaving a damaged file that later reads would trust.
void PrepareIndexBuild(sqlite3 *db, const QString &context)
{
    const int threads = std::clamp(QThread::idealThreadCount(), 2, 8);
    ExecSql(db, QStringLiteral("PRAGMA threads=%1").arg(threads).toUtf8().constData(), context);
    ExecSql(db,
            "PRAGMA cache_size=-2000;" // KiB: small runs keep both sorter threads busy
            "PRAGMA synchronous=OFF;"
            "PRAGMA journal_mode=DELETE;",
            context);
}

} // namespace

const QStringList &IndexedColumnNames()
{
    static const QStringList names{QStringLiteral("接続日時"), QStringLiteral("対象URL"),
                                   QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ")};
    return names;
}

const QStringList &LogColumnNames()
{
    // One list of the column names for the whole program.
    return WwwColumnNames();
}

QStringList DatabaseFilesOf(const QString &path)
{
    QStringList files;
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        files.append(path + QLatin1String(suffix));
    return files;
}

void MakeLogMdb(const QString &path)
{
    for (const QString &file : DatabaseFilesOf(path))
        RemoveFile(file);
    SqliteHandle db = OpenSqlite(path, SqliteOpen::Create);
    ExecSql(db.get(), pageSize, QStringLiteral("cannot create the table WWW in %1").arg(path));
    ExecSql(db.get(), createTable, QStringLiteral("cannot create the table WWW in %1").arg(path));
    if (sqlite3_close(db.get()) != SQLITE_OK)
        ThrowSqliteError(db.get(), QStringLiteral("cannot close database %1").arg(path));
    db.release();
}

void MakeTimeIndex(sqlite3 *db, const QString &path)
{
    ExecSql(db, createTimeIndex, QStringLiteral("cannot build the indexes of %1").arg(path));
}

std::optional<LogPeriod> MakeLogIndex(const QString &path)
{
    SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadWrite);
    UseFastNocase(db.get());
    BuildLogIndexes(db.get(), path);
    return ReadLogPeriod(db.get(), path);
}

void BuildLogIndexes(sqlite3 *db, const QString &path)
{
    const QString indexContext = QStringLiteral("cannot build the indexes of %1").arg(path);
    PrepareIndexBuild(db, indexContext);
    ExecSql(db, createIndexes, indexContext);
}

std::optional<LogPeriod> ReadLogPeriod(sqlite3 *db, const QString &path)
{
    const QString periodContext = QStringLiteral("cannot read the period of %1").arg(path);
    SqliteStatement period = PrepareSql(db, readPeriod, periodContext);
    if (sqlite3_step(period.get()) != SQLITE_ROW)
        ThrowSqliteError(db, periodContext);
    if (sqlite3_column_type(period.get(), 0) == SQLITE_NULL)
        return std::nullopt;
    return LogPeriod{ColumnDateTime(period.get(), 0), ColumnDateTime(period.get(), 1)};
}

bool HasLogColumnNames(sqlite3 *db, const char *schema, const QString &path)
{
    const QString context = QStringLiteral("cannot read the columns of %1").arg(path);
    SqliteStatement names = PrepareSql(db, "SELECT name FROM pragma_table_info('WWW', ?)", context);
    sqlite3_bind_text(names.get(), 1, schema, -1, SQLITE_STATIC);
    QStringList missing = LogColumnNames();
    int columns = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(names.get())) == SQLITE_ROW) {
        ++columns;
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(names.get(), 0)));
        // SQLite matches column names without regard to ASCII letter case.
        missing.removeIf([&name](const QString &wanted) { return wanted.compare(name, Qt::CaseInsensitive) == 0; });
    }
    if (rc != SQLITE_DONE)
        ThrowSqliteError(db, context);
    return columns == LogColumnNames().size() && missing.isEmpty();
}

void DropLogIndexes(sqlite3 *db, const QString &path)
{
    QString sql = QStringLiteral("BEGIN;");
    for (const QString &column : IndexedColumnNames())
        sql += QStringLiteral("DROP INDEX IF EXISTS \"%1\";").arg(column);
    sql += QStringLiteral("COMMIT;");
    try {
        ExecSql(db, sql.toUtf8().constData(), QStringLiteral("cannot drop the indexes of %1").arg(path));
    } catch (const StepError &) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); // no transaction left open
        throw;
    }
}

} // namespace quilvo
