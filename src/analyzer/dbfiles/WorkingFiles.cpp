#include "analyzer/dbfiles/WorkingFiles.h"
#include "analyzer/dbfiles/SaveCommands.h"
#include "analyzer/import/CommandSteps.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/MdbFile.h"
#include "analyzer/logdb/SafeFileCopy.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "common/BusyPointer.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include "common/Prompt.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quilvo {
namespace {

constexpr int kExclamationYesNo = 34;

bool SameFile(const QString &first, const QString &second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    if (a.exists() && b.exists())
        return a == b;
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

void RemoveDatabase(const QString &path)
{
    for (const QString &file : DatabaseFilesOf(path))
        QFile::remove(file);
}

// True when the working file at path is a table of this analyzer with rows.
// A journal a killed write left is rolled back first, so that a copy is a
// whole database; a file SQLite cannot read holds nothing worth keeping.
bool HoldsRows(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    try {
        const SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadWrite);
        ExecSql(db.get(), "SELECT count(*) FROM sqlite_master", path);
        if (chkMdbType(path) != MdbKind::AnalyzerFile)
            return false;
        const SqliteStatement row = PrepareSql(db.get(), "SELECT 1 FROM WWW LIMIT 1", path);
        return sqlite3_step(row.get()) == SQLITE_ROW;
    } catch (const StepError &) {
        return false;
    }
}

} // namespace

bool IsWorkingFile(const ApplicationState &state, const QString &path)
{
    return SameFile(path, WorkingFilePath(state)) || SameFile(path, MergingFilePath(state));
}

QString WorkingFileText(const QString &path)
{
    return path + QStringLiteral("\r\nは作業用ﾌｧｲﾙのため、");
}

QString CopyWorkingFileAs(const ApplicationState &state)
{
    const QString target = AskSaveTarget(state, state.SaveFileName);
    if (target.isEmpty())
        return {};
    bool copied = false;
    RunWithErrorBox(kSaveErrorTitle, [&] {
        const BusyPointer busy;
        SafeCopyFile(WorkingFilePath(state), target);
        copied = true;
    });
    return copied ? target : QString();
}

void RemoveWorkingFiles(const ApplicationState &state)
{
    if (!state.KeepWorkingFile)
        RemoveDatabase(WorkingFilePath(state));
    RemoveDatabase(MergingFilePath(state));
}

void ClearLeftOverWorkingFiles(ApplicationState &state)
{
    const QString working = WorkingFilePath(state);
    const bool keepAsked =
        HoldsRows(working) &&
        ShowMsg(QStringLiteral("作業用ﾌｧｲﾙ"),
                QStringLiteral("前回終了時の作業用ﾌｧｲﾙが残っています。\r\n%1\r\n"
                               "別の名前で保存しますか？（いいえ：削除します）")
                        .arg(working),
                kExclamationYesNo) == Yes;
    if (keepAsked && CopyWorkingFileAs(state).isEmpty()) {
        // The working file waits for the next start; a journal beside it is
        // stale by now (HoldsRows rolled back a live one).
        for (const QString &file : DatabaseFilesOf(working).mid(1))
            QFile::remove(file);
        RemoveDatabase(MergingFilePath(state));
        state.KeepWorkingFile = true;
        return;
    }
    RemoveWorkingFiles(state);
}

} // namespace quilvo
