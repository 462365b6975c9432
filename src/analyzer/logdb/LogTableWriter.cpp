#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "common/ErrorReport.h"
#include <QFile>

namespace quilvo {

namespace {

constexpr int columnCount = 8;

// The working file is scratch: no journal and no fsync, an exclusive lock held
// until the end, and a bounded cache (pages leave it in runs; memory stays flat).
const char *const loadSettings = "PRAGMA journal_mode=OFF;"
                                 "PRAGMA synchronous=OFF;"
                                 "PRAGMA locking_mode=EXCLUSIVE;"
                                 "PRAGMA cache_size=-8192;" // KiB
                                 "BEGIN;";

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

size_t TextBytes(const LogRow &row)
{
    return row.clientAddress.size() + row.userName.size() + row.accessTime.size() + row.status.size() +
           row.method.size() + row.url.size() + row.parameters.size();
}

std::string_view Keep(std::string &bytes, std::string_view text)
{
    const size_t offset = bytes.size();
    bytes.append(text);
    return std::string_view(bytes).substr(offset, text.size());
}

} // namespace

LogTableWriter::LogTableWriter(const QString &path) : m_path(path)
{
    SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadWrite);
    const QString context = QStringLiteral("cannot open the table WWW of %1 for loading").arg(path);
    ExecSql(db.get(), loadSettings, context);
    SqliteStatement single = PrepareSql(db.get(), InsertSql(1).constData(), context);
    SqliteStatement batch = PrepareSql(db.get(), InsertSql(batchRows).constData(), context);
    m_bytes.reserve(batchBytes);
    m_insert = single.release();
    m_insertBatch = batch.release();
    m_db = db.release();
    m_open = true;
}

LogTableWriter::~LogTableWriter()
{
    if (!m_open)
        return;
    try {
        commit();
    } catch (const StepError &) {
        // commit() has already made the file unreadable as a log database.
    }
}

void LogTableWriter::append(const LogRow &row)
{
    if (!m_open)
        throw StepError(QStringLiteral("the table WWW of %1 is no longer open for loading").arg(m_path));
    const size_t size = TextBytes(row);
    if (m_bytes.size() + size > m_bytes.capacity())
        flush();
    if (size > m_bytes.capacity()) {
        BindRow(m_insert, 0, row);
        step(m_insert);
    } else {
        LogRow &kept = m_batch[m_batched++];
        kept = row;
        for (std::string_view *text : {&kept.clientAddress, &kept.userName, &kept.accessTime, &kept.status,
                                       &kept.method, &kept.url, &kept.parameters})
            *text = Keep(m_bytes, *text);
        if (m_batched == batchRows)
            flush();
    }
    ++m_rows;
}

void LogTableWriter::flush()
{
    if (m_batched == batchRows) {
        for (int i = 0; i < batchRows; ++i)
            BindRow(m_insertBatch, i * columnCount, m_batch[i]);
        step(m_insertBatch);
    } else {
        for (int i = 0; i < m_batched; ++i) {
            BindRow(m_insert, 0, m_batch[i]);
            step(m_insert);
        }
    }
    m_batched = 0;
    m_bytes.clear();
}

void LogTableWriter::step(sqlite3_stmt *statement)
{
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("cannot add rows to %1").arg(m_path));
}

void LogTableWriter::commit()
{
    if (!m_open)
        return;
    flush();
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_insertBatch);
    m_insert = m_insertBatch = nullptr;
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot store the rows in %1").arg(m_path));
    const int rc = sqlite3_close(m_db);
    m_db = nullptr;
    m_open = false;
    if (rc != SQLITE_OK)
        throw StepError(QStringLiteral("cannot close database %1").arg(m_path), rc);
}

void LogTableWriter::fail(const QString &context)
{
    const QString description = QStringLiteral("%1: %2").arg(context, QString::fromUtf8(sqlite3_errmsg(m_db)));
    const int number = sqlite3_extended_errcode(m_db);
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_insertBatch);
    sqlite3_close_v2(m_db);
    m_insert = m_insertBatch = nullptr;
    m_db = nullptr;
    m_open = false;
    m_batched = 0;
    // Without a journal, pages written before the failure cannot be rolled
    // back. An empty file is an empty database without WWW, so every later
    // reader fails loudly instead of trusting a half-written table.
    QFile::resize(m_path, 0);
    throw StepError(description, number);
}

} // namespace quilvo
