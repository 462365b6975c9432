#include "analyzer/logdb/DatabaseMerge.h"
#include "analyzer/logdb/FileLedger.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "common/ErrorReport.h"
#include <QFile>
#include <functional>

namespace quilvo {

namespace {

constexpr int kBusyTimeoutMs = 2000;

enum class StepResult { Done, Skipped, Aborted };

// Runs step until it succeeds or the handler answers Ignore or Abort.
StepResult RunMergeStep(MergeHandler &handler, MergeStep kind, const QString &path, const std::function<void()> &step)
{
    // On Retry the break leaves only the switch, so the loop runs step again from its beginning.
    // Each step must therefore clean up after a failure.
    for (;;) {
        try {
            step();
            return StepResult::Done;
        } catch (const StepError &error) {
            switch (handler.failed(MergeFailure{kind, path, error.description(), error.number()})) {
            case ErrorAction::Retry:
                break;
            case ErrorAction::Ignore:
                return StepResult::Skipped;
            case ErrorAction::Abort:
                return StepResult::Aborted;
            }
        }
    }
}

void RemoveWorkingFile(const QString &path)
{
    // A copy cut short may leave the files of a write-ahead log.
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// The statement that appends the rows of src.WWW to main.WWW: by column name
// when both tables have this program's names, by position otherwise.
QByteArray InsertRowsSql(bool byName)
{
    if (!byName)
        return QByteArrayLiteral("INSERT INTO main.WWW SELECT * FROM src.WWW");
    QStringList quoted;
    for (const QString &name : LogColumnNames())
        quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
    const QString columns = quoted.join(QStringLiteral(", "));
    return QStringLiteral("INSERT INTO main.WWW (%1) SELECT %1 FROM src.WWW").arg(columns).toUtf8();
}

// The open working database: the copy of the first file, without indexes.
class WorkingDatabase {
public:
    explicit WorkingDatabase(const QString &path) : m_path(path)
    {
        m_db = OpenSqlite(path, SqliteOpen::ReadWrite);
        sqlite3_busy_timeout(m_db.get(), kBusyTimeoutMs);
        // A scratch file: no fsync; the journal stays, so a failed insert rolls
        // back to the rows merged before (it only journals the pages it changes).
        ExecSql(m_db.get(), "PRAGMA synchronous=OFF; PRAGMA journal_mode=DELETE;",
                QStringLiteral("cannot prepare %1").arg(path));
        DropLogIndexes(m_db.get(), path);
        m_hasLogColumnNames = HasLogColumnNames(m_db.get(), "main", path);
    }

    // Appends every row of WWW of the file at path and its ledger's entries, all or none. Throws StepError.
    void insertRowsOf(const QString &path)
    {
        const QString context = QStringLiteral("cannot insert the rows of %1").arg(path);
        SqliteStatement attach = PrepareSql(m_db.get(), "ATTACH DATABASE ? AS src", context);
        const QByteArray name = path.toUtf8();
        sqlite3_bind_text(attach.get(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(attach.get()) != SQLITE_DONE)
            ThrowSqliteError(m_db.get(), context);
        attach.reset();
        const auto detach = [this] { sqlite3_exec(m_db.get(), "DETACH DATABASE src", nullptr, nullptr, nullptr); };
        try {
            const bool byName = m_hasLogColumnNames && HasLogColumnNames(m_db.get(), "src", path);
            ExecSql(m_db.get(), "BEGIN", context);
            ExecSql(m_db.get(), InsertRowsSql(byName).constData(), context);
            MergeFileLedger(m_db.get(), "src", m_path);
            ExecSql(m_db.get(), "COMMIT", context);
        } catch (...) {
            if (!sqlite3_get_autocommit(m_db.get()))
                sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            detach();
            throw;
        }
        detach();
    }

private:
    QString m_path;
    SqliteHandle m_db;
    bool m_hasLogColumnNames = false;
};

} // namespace

void CopyLogDatabase(const QString &source, const QString &target)
{
    const QString context = QStringLiteral("cannot copy %1 to %2").arg(source, target);
    const SqliteHandle from = OpenSqlite(source, SqliteOpen::ReadOnly);
    sqlite3_busy_timeout(from.get(), kBusyTimeoutMs);
    const SqliteHandle to = OpenSqlite(target, SqliteOpen::Create);
    // A scratch file: no fsync.
    ExecSql(to.get(), "PRAGMA synchronous=OFF", context);
    sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        ThrowSqliteError(to.get(), context);
    sqlite3_backup_step(backup, -1);
    // The step's error, if any, is the finish's answer and the target connection's error.
    if (sqlite3_backup_finish(backup) != SQLITE_OK)
        ThrowSqliteError(to.get(), context);
    // The copy of a write-ahead-log file is one too: back to a single file.
    ExecSql(to.get(), "PRAGMA journal_mode=DELETE", context);
}

MergeResult GetLogMdb(const QStringList &files, const QString &workingPath, MergeHandler &handler)
{
    RemoveWorkingFile(workingPath);
    MergeResult result;
    std::unique_ptr<WorkingDatabase> working;
    const int total = static_cast<int>(files.size());
    // A cancel request seen by report(): confirmed, it ends the merge.
    const auto cancelled = [&handler](bool requested) { return requested && handler.confirmCancel(); };
    for (int counter = 1; counter <= total; ++counter) {
        const QString &path = files[counter - 1];
        MdbKind kind = MdbKind::AnalyzerFile;
        StepResult step = RunMergeStep(handler, MergeStep::CheckFile, path, [&] { kind = chkMdbType(path); });
        if (step == StepResult::Done && kind != MdbKind::AnalyzerFile) {
            if (handler.refused(path, kind)) {
                result.outcome = MergeOutcome::Cancelled;
                break;
            }
            step = StepResult::Skipped;
        }
        if (step == StepResult::Done) {
            if (cancelled(handler.report(counter, total, path, false))) {
                result.outcome = MergeOutcome::Cancelled;
                break;
            }
            if (!working) {
                step = RunMergeStep(handler, MergeStep::CopyFirst, path, [&] {
                    try {
                        CopyLogDatabase(path, workingPath);
                        working = std::make_unique<WorkingDatabase>(workingPath);
                    } catch (const StepError &) {
                        RemoveWorkingFile(workingPath);
                        throw;
                    }
                });
            } else {
                step = RunMergeStep(handler, MergeStep::InsertRows, path, [&] { working->insertRowsOf(path); });
            }
            if (step == StepResult::Done)
                ++result.merged;
        }
        if (step == StepResult::Aborted) {
            result.outcome = MergeOutcome::Aborted;
            break;
        }
        if (cancelled(handler.report(counter, total, path, true))) {
            result.outcome = MergeOutcome::Cancelled;
            break;
        }
    }
    working.reset();
    if (result.merged == 0) {
        if (result.outcome == MergeOutcome::Completed)
            result.outcome = MergeOutcome::NothingMerged;
        return result;
    }
    if (result.outcome == MergeOutcome::Completed) {
        const StepResult built =
            RunMergeStep(handler, MergeStep::BuildIndex, workingPath, [&] { MakeLogIndex(workingPath); });
        if (built == StepResult::Aborted)
            result.outcome = MergeOutcome::Aborted;
    }
    return result;
}

} // namespace quilvo
