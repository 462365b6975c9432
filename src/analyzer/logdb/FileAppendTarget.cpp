#include "analyzer/logdb/FileAppendTarget.h"
#include "analyzer/logdb/FileLedger.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/logdb/MdbFile.h"
#include "common/ErrorReport.h"
#include "common/ReadOnlyTarget.h"
#include <sqlite3.h>

namespace quilvo {

namespace {
// How long a run waits for another that holds the file.
constexpr int kWaitForWriterMs = 10 * 60 * 1000;
} // namespace

FileAppendTarget::~FileAppendTarget()
{
    abandon();
}

sqlite3 *FileAppendTarget::db() const
{
    if (!m_db)
        throw StepError(QStringLiteral("the import into %1 is not ready").arg(m_path));
    return m_db.get();
}

void FileAppendTarget::create()
{
    // A file marked read-only is the user's "leave it as it is", for root too, who may write it anyway.
    RefuseReadOnlyTarget(m_path);
    SqliteHandle db = OpenSqlite(m_path, SqliteOpen::ReadWrite);
    sqlite3_busy_timeout(db.get(), kWaitForWriterMs);
    const QString context = QStringLiteral("cannot add to %1").arg(m_path);
    // A killed run's journal is rolled back by the first connection that may write, before the kind is read.
    ExecSql(db.get(), "SELECT count(*) FROM sqlite_master", context);
    if (chkMdbType(m_path) != MdbKind::AnalyzerFile)
        throw StepError(QStringLiteral("%1 is not a log database of this program").arg(m_path),
                        file_error::kUnrecognizedDatabase);
    // The file is the user's own: its journal stays on disk, so a killed run is rolled back by the next
    // connection. An append changes pages all over the text indexes: the cache holds those of an hourly run
    // (100,000 lines on a 10M-row file: about 480 MB), so none is written twice or read again.
    ExecSql(db.get(), "PRAGMA synchronous=NORMAL; PRAGMA cache_size=-524288;", context);
    ExecSql(db.get(), "BEGIN IMMEDIATE", context);
    MakeFileLedger(db.get(), m_path);
    m_db = std::move(db);
}

std::unique_ptr<RowSink> FileAppendTarget::open()
{
    return std::make_unique<LogTableWriter>(db(), m_path);
}

Ledger FileAppendTarget::ledger()
{
    return ReadFileLedger(db(), m_path);
}

void FileAppendTarget::record(const LedgerEntry &entry)
{
    WriteFileLedgerEntry(db(), m_path, entry);
}

std::optional<LogPeriod> FileAppendTarget::finish()
{
    sqlite3 *handle = db();
    if (sqlite3_get_autocommit(handle))
        throw StepError(QStringLiteral("cannot add to %1: a failed write ended the transaction").arg(m_path));
    ExecSql(handle, "COMMIT", QStringLiteral("cannot store the rows in %1").arg(m_path));
    const std::optional<LogPeriod> period = ReadLogPeriod(handle, m_path);
    m_db.reset();
    return period;
}

void FileAppendTarget::abandon() noexcept
{
    if (!m_db)
        return;
    if (!sqlite3_get_autocommit(m_db.get()))
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_db.reset();
}

} // namespace quilvo
