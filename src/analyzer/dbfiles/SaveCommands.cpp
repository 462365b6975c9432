/*
 * Writes the live database to a file the user keeps. Save goes straight to SaveFileName, while
 * SaveAs first gets a target from AskSaveTarget and makes it the new SaveFileName once the data is
 * there. AskSaveTarget stands outside the class because CopyWorkingFileAs needs the same dialog
 * and checks. Both commands end by refreshing the save file text in the main window.
 */
#include "analyzer/dbfiles/SaveCommands.h"
#include "analyzer/dbfiles/MdbOpenCommand.h"
#include "analyzer/dbfiles/WorkingFiles.h"
#include "analyzer/import/CommandSteps.h"
#include "analyzer/logdb/SafeFileCopy.h"
#include "analyzer/state/ApplicationState.h"
#include "analyzer/state/MainWindowHost.h"
#include "analyzer/state/SaveFileText.h"
#include "common/BusyPointer.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include "common/Prompt.h"
#include "common/ReadOnlyTarget.h"
#include <QFileInfo>

namespace quilvo {
namespace {
constexpr int kStopOk = 10;
constexpr int kQuestionYesNo = 24;
} // namespace

SaveCommands::SaveCommands(MainWindowHost &main) : m_main(main) {}

void SaveCommands::Save()
{
    const ApplicationState &state = m_main.state();
    // Only a working file needs copying; for a saved file opened in place the text alone is
    // refreshed. An aborted step leaves the text as it was.
    if (state.DataState == DataSource::WorkingFile) {
        const BusyPointer busy;
        if (RunStep([&state] { SafeCopyFile(state.DbName, state.SaveFileName); }) == StepOutcome::Aborted)
            return;
    }
    m_main.SetSaveFileText(SaveFileText(state.SaveFileName));
}

void SaveCommands::SaveAs()
{
    ApplicationState &state = m_main.state();
    const QString target = AskSaveTarget(state, state.SaveFileName);
    if (target.isEmpty())
        return;
    // A copy that throws leaves the block at once, so SaveFileName and the text keep their old
    // values.
    RunWithErrorBox(kSaveErrorTitle, [&] {
        // The live file itself (a saved file opened in place) needs no copy.
        if (state.DataState == DataSource::WorkingFile || QFileInfo(state.DbName) != QFileInfo(target)) {
            const BusyPointer busy;
            SafeCopyFile(state.DbName, target);
        }
        // Only a target that holds the data becomes the one Save writes.
        state.SaveFileName = target;
        m_main.SetSaveFileText(SaveFileText(target));
    });
}

QString AskSaveTarget(const ApplicationState &state, const QString &proposedName)
{
    OpenFileRequest request;
    request.title = QStringLiteral("名前を付けて保存");
    request.directory = PathPart(proposedName, PathMode::Directory);
    request.initialName = proposedName;
    request.filters = QStringList{MdbOpenCommand::FileFilter()};
    const QString target = prompt().saveFile(request);
    if (target.isEmpty())
        return {};
    // The working file is the source of a copy, and both files are removed by RemoveWorkingFiles,
    // so neither can keep saved data.
    if (IsWorkingFile(state, target)) {
        ShowMsg(kSaveErrorTitle, WorkingFileText(target) + QStringLiteral("保存先にはできません。"), kStopOk);
        return {};
    }
    // Becomes true only when RefuseReadOnlyTarget returns without throwing; after an error box it
    // is still false.
    bool writable = false;
    RunWithErrorBox(kSaveErrorTitle, [&] {
        RefuseReadOnlyTarget(target);
        writable = true;
    });
    if (!writable)
        return {};
    // Asked last, so that the user does not confirm replacing a file that is then refused. Any
    // answer but Yes counts as a cancel.
    if (QFileInfo::exists(target) &&
        ShowMsg(QStringLiteral("上書き確認"), target + QStringLiteral("を上書きしますか？"), kQuestionYesNo) != Yes)
        return {};
    return target;
}

} // namespace quilvo
