#include "analyzer/logdb/MdbFile.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "common/ErrorReport.h"

namespace quilvo {

namespace {

// How long a read waits for another process's commit before it reports
// SQLITE_BUSY ("in use"); a writer holds its exclusive lock only while it
// commits, so this covers any ordinary write.
constexpr int kBusyTimeoutMs = 2000;

SqliteHandle OpenForReading(const QString &path)
{
    SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadOnly);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

// The single integer of a one-row query. Throws StepError.
qint64 QueryInteger(sqlite3 *db, const char *sql, const QString &context)
{
    SqliteStatement statement = PrepareSql(db, sql, context);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        ThrowSqliteError(db, context);
    return sqlite3_column_int64(statement.get(), 0);
}

} // namespace

MdbKind chkMdbType(const QString &path)
{
    const QString context = QStringLiteral("cannot read the tables of %1").arg(path);
    SqliteHandle db = OpenForReading(path);
    // The first read checks the header and the page count against the file's
    // size: a file that is not a database, or a truncated one, fails here.
    // The schema's names compare as binary text: "www" is not "WWW".
    const qint64 tables =
        QueryInteger(db.get(), "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name = 'WWW'", context);
    if (tables == 0)
        return MdbKind::NotAnalyzerFile;
    const qint64 fields = QueryInteger(db.get(), "SELECT COUNT(*) FROM pragma_table_info('WWW')", context);
    return fields == LogColumnNames().size() ? MdbKind::AnalyzerFile : MdbKind::StandardFormat;
}

QString MdbRefusalTitle(MdbKind kind)
{
    switch (kind) {
    case MdbKind::NotAnalyzerFile:
        return QStringLiteral("読込ｴﾗｰ");
    case MdbKind::StandardFormat:
        return QStringLiteral("読込不可");
    case MdbKind::AnalyzerFile:
        break;
    }
    return {};
}

QString MdbRefusalText(const QString &path, MdbKind kind)
{
    switch (kind) {
    case MdbKind::NotAnalyzerFile:
        return path + QStringLiteral("\r\n上記ﾌｧｲﾙはQuilvo用のmdbﾌｧｲﾙではありません。");
    case MdbKind::StandardFormat:
        return path + QStringLiteral("\r\n上記ﾌｧｲﾙはｽﾀﾝﾀﾞｰﾄﾞ型式のmdbﾌｧｲﾙです。ｽﾀﾝﾀﾞｰﾄﾞ型式用のQuilvo.exeをご使用下さい。");
    case MdbKind::AnalyzerFile:
        break;
    }
    return {};
}

LoadedData ReadLoadedData(const QString &path)
{
    SqliteHandle db = OpenForReading(path);
    // One read transaction, so the count and the period see the same commit.
    ExecSql(db.get(), "BEGIN", QStringLiteral("cannot read %1").arg(path));
    // Eight columns of other names pass the kind check (a merge inserts them
    // by position) but cannot be read by name.
    if (!HasLogColumnNames(db.get(), "main", path))
        throw StepError(QStringLiteral("the table WWW of %1 does not have the columns %2")
                            .arg(path, LogColumnNames().join(QStringLiteral(", "))),
                        file_error::kUnrecognizedDatabase);
    LoadedData data;
    data.totalRecords =
        QueryInteger(db.get(), "SELECT COUNT(*) FROM WWW", QStringLiteral("cannot count the rows of %1").arg(path));
    data.period = ReadLogPeriod(db.get(), path);
    ExecSql(db.get(), "COMMIT", QStringLiteral("cannot read %1").arg(path));
    return data;
}

} // namespace quilvo
