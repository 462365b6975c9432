/*
 * Loads log databases and makes the result the live one. Run lets the user choose the files, then
 * takes one of two ways: a single file is checked and opened where it lies, several are merged
 * into the working file. Both ways return a Loaded or nullopt, and only Publish writes the names,
 * the counts and the period into the shared ApplicationState, so a refused or cancelled load
 * leaves those of the earlier one.
 */
#include "analyzer/dbfiles/MdbOpenCommand.h"
#include "analyzer/dbfiles/ProgressMergeHandler.h"
#include "analyzer/dbfiles/WorkingFiles.h"
#include "analyzer/import/CommandSteps.h"
#include "analyzer/import/PrgFrm.h"
#include "analyzer/logdb/DatabaseMerge.h"
#include "analyzer/logdb/MdbFile.h"
#include "analyzer/logdb/SafeFileCopy.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/state/MainWindowHost.h"
#include "common/BusyPointer.h"
#include "common/General.h"
#include "common/Prompt.h"
#include <QFile>
#include <QFileInfo>

namespace quilvo {
namespace {
constexpr int kStopOk = 10;
constexpr int kQuestionOk = 20;
constexpr int kQuestionYesNo = 24;
} // namespace

MdbOpenCommand::MdbOpenCommand(MainWindowHost &main) : m_main(main) {}

QString MdbOpenCommand::FileFilter()
{
    return QStringLiteral("Access形式 (*.mdb)");
}

// The search takes the first ".mdb", not the last: with the folder "D:\out\", a file
// "web.MDB.old.mdb" is cut at position 3 to "web" and gives "D:\out\web.mdb".
QString MdbOpenCommand::ProposedMergeSaveName(const QString &folder, const QString &firstPath)
{
    QString name = PathPart(firstPath, PathMode::FileName);
    const qsizetype dot = name.indexOf(QLatin1String(".mdb"), 0, Qt::CaseInsensitive);
    if (dot >= 0)
        name.truncate(dot);
    return folder + name + QStringLiteral(".mdb");
}

void MdbOpenCommand::Run(LoadMode mode)
{
    RunLoadCommand(
        m_main, mode, QStringLiteral(".MDB"), [this] { return ChooseFiles(); },
        [this] {
            const QStringList &files = m_main.state().FileList;
            const std::optional<Loaded> loaded = files.size() == 1 ? OpenInPlace(files.first()) : Merge();
            if (loaded)
                Publish(*loaded);
        });
}

// A cancelled dialog changes neither the folder setting nor FileList. Otherwise the folder of the
// first file becomes the one the next dialog starts in.
bool MdbOpenCommand::ChooseFiles()
{
    AnalyzerSettings &settings = m_main.settings();
    OpenFileRequest request;
    request.title = QStringLiteral("開く");
    request.directory = settings.dataPath2;
    request.filters = QStringList{FileFilter()};
    request.initialName = QStringLiteral("*.mdb");
    request.multiple = true;
    const OpenFileAnswer answer = prompt().openFiles(request);
    if (answer.paths.isEmpty() || answer.paths.first().isEmpty())
        return false;
    settings.dataPath2 = PathPart(answer.paths.first(), PathMode::Directory);
    m_main.state().FileList = answer.paths;
    return true;
}

std::optional<MdbOpenCommand::Loaded> MdbOpenCommand::OpenInPlace(const QString &path)
{
    // Comes before the type check, because the working file can be a valid analyzer file and would
    // pass it.
    if (IsWorkingFile(m_main.state(), path))
        return OpenCopyOfWorkingFile(path);
    const MdbKind kind = chkMdbType(path);
    if (kind != MdbKind::AnalyzerFile) {
        ShowMsg(MdbRefusalTitle(kind), MdbRefusalText(path, kind), kQuestionOk);
        m_main.ToolOn(false);
        return std::nullopt;
    }
    // Both names are the path itself: the file is its own save target, which is why Save copies
    // nothing for DataSource::SavedFile.
    return Loaded{path, path, DataSource::SavedFile, QFileInfo(path).size()};
}

// IsWorkingFile matches two files, so a path that is not the working file is the merging file,
// which is refused without the offer of a copy.
std::optional<MdbOpenCommand::Loaded> MdbOpenCommand::OpenCopyOfWorkingFile(const QString &path)
{
    m_main.ToolOn(false);
    const ApplicationState &state = m_main.state();
    // The working file is deleted at exit and by the next import or merge: its
    // data can only be kept under another name.
    if (QFileInfo(path) != QFileInfo(WorkingFilePath(state))) {
        ShowMsg(kOpenErrorTitle, WorkingFileText(path) + QStringLiteral("開けません。"), kStopOk);
        return std::nullopt;
    }
    if (ShowMsg(kOpenErrorTitle,
                WorkingFileText(path) + QStringLiteral("そのままでは開けません。\r\n"
                                                       "別の名前で保存して、保存したﾌｧｲﾙを開きますか？"),
                kQuestionYesNo) != Yes)
        return std::nullopt;
    const QString copy = CopyWorkingFileAs(state);
    if (copy.isEmpty())
        return std::nullopt;
    // This does not go round in circles: AskSaveTarget refuses the working and merging files as
    // targets, so the copy passes the first test in OpenInPlace and is checked like any other
    // file.
    return OpenInPlace(copy);
}

// Merges into a separate file and replaces the working file only after a complete merge, because
// the working file may hold the live data of the earlier load.
std::optional<MdbOpenCommand::Loaded> MdbOpenCommand::Merge()
{
    ApplicationState &state = m_main.state();
    const QString workingFile = WorkingFilePath(state);
    const QString mergingFile = MergingFilePath(state);
    MergeResult result;
    {
        // Destroyed in reverse order at the end of the block: the dialog and the busy pointer go
        // before the main window is enabled again, and all are gone before a message is shown.
        const DisabledWindow disabled(m_main.hostWindow());
        const BusyPointer busy;
        PrgFrm dialog(&m_main.hostWindow());
        // Takes the ReadCancel flag by reference, so a cancel request during the merge is seen
        // through the shared state.
        ProgressMergeHandler handler(dialog, state.ReadCancel);
        dialog.ShowMergeStart(int(state.FileList.size()));
        dialog.ShowCentred();
        result = GetLogMdb(state.FileList, mergingFile, handler);
    }
    // The outcome says whether the merge was cancelled; the flag has done its work.
    state.ReadCancel = false;
    // Whatever the reason for stopping, a partly filled merging file is not left behind.
    if (result.outcome != MergeOutcome::Completed)
        QFile::remove(mergingFile);
    switch (result.outcome) {
    case MergeOutcome::Aborted:
        m_main.CloseProgram();
        return std::nullopt;
    case MergeOutcome::Cancelled:
        m_main.ToolOn(false);
        return std::nullopt;
    case MergeOutcome::NothingMerged:
        // The names, the state and the data of the earlier load stay, as after a cancel.
        m_main.ToolOn(false);
        ShowMsg(kOpenErrorTitle,
                QStringLiteral("読み込めるmdbﾌｧｲﾙがなかったため、ﾃﾞｰﾀは読み込まれませんでした。"
                               "保存ﾌｧｲﾙ名は読込前のままです。"),
                kStopOk);
        return std::nullopt;
    case MergeOutcome::Completed:
        break;
    }
    ReplaceFile(mergingFile, workingFile);
    // The flag protects a working file left from an earlier run from RemoveWorkingFiles. That file
    // has just been replaced, so the protection ends with it.
    state.KeepWorkingFile = false;
    // The save name is only a proposal, made from the first file of the list; nothing is written
    // there until the user saves.
    return Loaded{workingFile, ProposedMergeSaveName(state.DefaultDir, state.FileList.first()), DataSource::WorkingFile,
                  QFileInfo(workingFile).size()};
}

void MdbOpenCommand::Publish(const Loaded &loaded)
{
    // Read before anything changes: a file that cannot be read leaves the earlier load live.
    const LoadedData data = ReadLoadedData(loaded.dbName);
    ApplicationState &state = m_main.state();
    // The state names the new database before the view and the status are refreshed, so that both
    // are drawn for the new load.
    state.DbName = loaded.dbName;
    state.SaveFileName = loaded.saveFileName;
    state.DataState = loaded.dataState;
    state.TotalRecords = data.totalRecords;
    state.LogPeriod = data.period;
    m_main.RunAllAddressView();
    ShowLoadedState(m_main, loaded.length);
}

} // namespace quilvo
