#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "common/ErrorReport.h"

namespace quilvo {

namespace {

constexpr int columnCount = 8;

// The working file is scratch: no fsync, and a bounded cache (pages leave it
// in runs; memory stays flat). The journal stays in memory: appended pages
// need none, and it lets a failed write roll back to the last commit instead
// of leaving a damaged file. The lock is let go at each commit, so readers
// see the committed rows.
const char *const loadSettings = "PRAGMA journal_mode=MEMORY;"
                                 "PRAGMA synchronous=OFF;"
                                 "PRAGMA cache_size=-8192;"; // KiB

std::function<int(LogTableWriter::Write)> &Injector()
{
    static std::function<int(LogTableWriter::Write)> injector;
    return injector;
}

QByteArray InsertSql(int rows)
{
    QByteArray sql = "INSERT INTO WWW VALUES (?,?,?,?,?,?,?,?)";
    for (int i = 1; i < rows; ++i)
        sql += ",(?,?,?,?,?,?,?,?)";
    return sql;
}

// Binds the bytes without copying: they are read only during the step that
// follows. An empty view becomes an empty text, never NULL.
void BindText(sqlite3_stmt *statement, int index, std::string_view text)
{
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Binds row to the eight parameters after first (0 for the first row).
void BindRow(sqlite3_stmt *statement, int first, const LogRow &row)
{
    BindText(statement, first + 1, row.clientAddress);
    BindText(statement, first + 2, row.userName);
    if (row.accessTime.empty())
        sqlite3_bind_null(statement, first + 3); // a date-time, not a text: no time is NULL
    else
        BindText(statement, first + 3, row.accessTime);
    sqlite3_bind_int64(statement, first + 4, row.bytes);
    BindText(statement, first + 5, row.status);
    BindText(statement, first + 6, row.method);
    BindText(statement, first + 7, row.url);
    BindText(statement, first + 8, row.parameters);
}

} // namespace

void LogTableWriter::InjectFailures(std::function<int(Write)> injector)
{
    Injector() = std::move(injector);
}

LogTableWriter::LogTableWriter(const QString &path) : m_path(path)
{
    SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadWrite);
    ExecSql(db.get(), loadSettings, QStringLiteral("cannot open the table WWW of %1 for loading").arg(path));
    MakeTimeIndex(db.get(), path);
    prepare(db.get());
    m_db = db.release();
}

LogTableWriter::LogTableWriter(sqlite3 *db, const QString &path)
    : m_path(path), m_ownsDb(false), m_commitRows(kCommitRowsInTransaction)
{
    prepare(db);
    m_db = db;
}

void LogTableWriter::prepare(sqlite3 *db)
{
    const QString context = QStringLiteral("cannot open the table WWW of %1 for loading").arg(m_path);
    SqliteStatement single = PrepareSql(db, InsertSql(1).constData(), context);
    SqliteStatement group = PrepareSql(db, InsertSql(kGroupRows).constData(), context);
    m_pending.reserve(m_commitRows);
    m_insert = single.release();
    m_insertGroup = group.release();
}

LogTableWriter::~LogTableWriter()
{
    try {
        commit();
    } catch (const StepError &) {
        // The file keeps the rows committed before.
    }
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_insertGroup);
    if (m_ownsDb)
        sqlite3_close_v2(m_db);
}

void LogTableWriter::append(const LogRow &row)
{
    PendingRow &kept = m_pending.emplace_back();
    kept.bytes = row.bytes;
    const std::array<std::string_view, 7> texts{row.clientAddress, row.userName, row.accessTime, row.status,
                                                row.method,        row.url,      row.parameters};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        kept.offset[i] = m_bytes.size();
        m_bytes.append(texts[i]);
    }
    kept.offset[7] = m_bytes.size();
    if (m_pending.size() >= m_commitRows)
        commit();
    else if (m_pending.size() - m_written >= static_cast<std::size_t>(kGroupRows))
        writePending();
}

LogRow LogTableWriter::pendingRow(std::size_t i) const
{
    const PendingRow &kept = m_pending[i];
    const auto text = [&](std::size_t field) {
        return std::string_view(m_bytes).substr(kept.offset[field], kept.offset[field + 1] - kept.offset[field]);
    };
    LogRow row;
    row.clientAddress = text(0);
    row.userName = text(1);
    row.accessTime = text(2);
    row.bytes = kept.bytes;
    row.status = text(3);
    row.method = text(4);
    row.url = text(5);
    row.parameters = text(6);
    return row;
}

void LogTableWriter::writePending()
{
    if (!m_inTransaction) {
        // The owner's transaction ended under it (an engine rolls a whole transaction back on some failures):
        // a savepoint now would store rows on its own, apart from what the owner commits with them.
        if (!m_ownsDb && sqlite3_get_autocommit(m_db))
            throw StepError(QStringLiteral("cannot add rows to %1: a failed write ended the transaction").arg(m_path));
        // A savepoint: on its own a transaction, inside the owner's a part of it.
        if (sqlite3_exec(m_db, "SAVEPOINT rows", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QStringLiteral("cannot add rows to %1").arg(m_path));
        m_inTransaction = true;
    }
    while (m_pending.size() - m_written >= static_cast<std::size_t>(kGroupRows)) {
        for (int i = 0; i < kGroupRows; ++i)
            BindRow(m_insertGroup, i * columnCount, pendingRow(m_written + static_cast<std::size_t>(i)));
        step(m_insertGroup);
        m_written += kGroupRows;
    }
    for (; m_written < m_pending.size(); ++m_written) {
        BindRow(m_insert, 0, pendingRow(m_written));
        step(m_insert);
    }
}

void LogTableWriter::step(sqlite3_stmt *statement)
{
    if (const int code = injected(Write::Rows))
        fail(QStringLiteral("cannot add rows to %1").arg(m_path), code);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("cannot add rows to %1").arg(m_path));
}

int LogTableWriter::injected(Write write) const
{
    return Injector() ? Injector()(write) : 0;
}

void LogTableWriter::commit()
{
    if (m_pending.empty() && !m_inTransaction)
        return;
    writePending();
    if (const int code = injected(Write::Commit))
        fail(QStringLiteral("cannot store the rows in %1").arg(m_path), code);
    if (sqlite3_exec(m_db, "RELEASE rows", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot store the rows in %1").arg(m_path));
    m_inTransaction = false;
    m_committed += static_cast<qint64>(m_pending.size());
    dropPending();
}

void LogTableWriter::dropPending()
{
    m_pending.clear();
    m_bytes.clear();
    m_written = 0;
}

void LogTableWriter::fail(const QString &context, int injectedCode)
{
    const QString reason = injectedCode ? QString::fromUtf8(sqlite3_errstr(injectedCode))
                                        : QString::fromUtf8(sqlite3_errmsg(m_db));
    const int number = injectedCode ? injectedCode : sqlite3_extended_errcode(m_db);
    // A failed statement or commit may leave the savepoint open; going back
    // to it restores the file to the last commit (an engine that rolled the
    // whole transaction back has left none).
    if (m_inTransaction && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK TO rows; RELEASE rows", nullptr, nullptr, nullptr);
    m_inTransaction = false;
    m_written = 0;
    throw StepError(QStringLiteral("%1: %2").arg(context, reason), number);
}

} // namespace quilvo
