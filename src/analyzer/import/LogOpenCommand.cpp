/*
 * Loads chosen logs either into the working file or, when m_append.open is set, into the store
 * that function gives. Run hands RunLoadCommand two callbacks: ChooseFiles leaves the paths in
 * state.FileList, and Import takes them from there. The outcome of Import then decides between
 * closing the program, publishing the data and only setting the tools. The static helpers use no
 * command object, so LogAppendCommand shares the file dialog, the options and the progress window.
 */
#include "analyzer/import/LogOpenCommand.h"
#include "analyzer/import/CommandSteps.h"
#include "analyzer/import/ImportDriver.h"
#include "analyzer/import/ImportOffThread.h"
#include "analyzer/import/ImportTexts.h"
#include "analyzer/import/PrgFrm.h"
#include "analyzer/import/ProgressImportHandler.h"
#include "analyzer/logdb/ImportTarget.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/state/ApplicationState.h"
#include "analyzer/state/MainWindowHost.h"
#include "common/BusyPointer.h"
#include "common/General.h"
#include "common/Prompt.h"
#include <QFileInfo>

namespace quilvo {
namespace {

// The initial name pattern of the dialog for a FileTypInd value.
QString FilterPattern(int fileTypInd)
{
    // Follows the order of FileFilters: 1 is its second entry, 2 its third. The default serves 0
    // and values out of range, for which AskForLogs selects filter 0 as well.
    switch (fileTypInd) {
    case 1:
        return QStringLiteral("*.log*");
    case 2:
        return QStringLiteral("*.*");
    default:
        return QStringLiteral("*.log");
    }
}

} // namespace

LogOpenCommand::LogOpenCommand(MainWindowHost &main, ImportDestination append) : m_main(main), m_append(std::move(append)) {}

const QStringList &LogOpenCommand::FileFilters()
{
    static const QStringList filters{QStringLiteral("ﾛｸﾞﾌｧｲﾙ型式 (*.log)"), QStringLiteral("IIS4-ﾛｸﾞﾌｧｲﾙ型式 (*.log*)"),
                                     QStringLiteral("全ての型式 (*.*)")};
    return filters;
}

void LogOpenCommand::Run(LoadMode mode)
{
    RunLoadCommand(m_main, mode, QStringLiteral(".LOG"), [this] { return ChooseFiles(); }, [this] {
        switch (Import()) {
        case ImportOutcome::Aborted:
            m_main.CloseProgram();
            return;
        // Without an append target Publish is left out, so DbName, SaveFileName and DataState are
        // not set for a cancelled import.
        case ImportOutcome::Cancelled:
            if (m_append.publish)
                m_append.publish();
            else
                m_main.ToolOn(false);
            return;
        case ImportOutcome::Completed:
            if (m_append.publish)
                m_append.publish();
            else
                Publish();
            return;
        }
    });
}

bool LogOpenCommand::ChooseFiles()
{
    const QStringList paths = AskForLogs(m_main, QStringLiteral("開く"));
    if (paths.isEmpty())
        return false;
    m_main.state().FileList = paths;
    return true;
}

QStringList LogOpenCommand::AskForLogs(MainWindowHost &main, const QString &title)
{
    AnalyzerSettings &settings = main.settings();
    OpenFileRequest request;
    request.title = title;
    request.directory = settings.dataPath;
    request.filters = FileFilters();
    request.selectedFilter =
        settings.fileTypInd >= 0 && settings.fileTypInd < FileFilters().size() ? settings.fileTypInd : 0;
    request.initialName = FilterPattern(settings.fileTypInd);
    request.multiple = true;
    const OpenFileAnswer answer = prompt().openFiles(request);
    // Tested before the settings are written, so a cancelled dialog leaves the remembered filter
    // and folder as they were. An empty first path counts as cancelled.
    if (answer.paths.isEmpty() || answer.paths.first().isEmpty())
        return {};
    if (answer.selectedFilter >= 0 && answer.selectedFilter < FileFilters().size())
        settings.fileTypInd = answer.selectedFilter;
    settings.dataPath = PathPart(answer.paths.first(), PathMode::Directory);
    return answer.paths;
}

ImportOptions LogOpenCommand::OptionsOf(MainWindowHost &main, const QString &databasePath)
{
    const ApplicationState &state = main.state();
    return {databasePath, state.UtcOffsetText, state.NotExtList, LineEndingFromSetting(main.settings().lineFeedTp)};
}

void LogOpenCommand::WithProgressDialog(MainWindowHost &main, const std::function<void(ImportHandler &handler)> &import)
{
    {
        // The inner block destroys these in reverse order: the handler goes before the dialog it
        // was given, and the window's guard goes last. ReadCancel is cleared only after that,
        // since the handler is tied to it.
        const DisabledWindow disabled(main.hostWindow());
        const BusyPointer busy;
        PrgFrm dialog(&main.hostWindow());
        ProgressImportHandler handler(dialog, main.state().ReadCancel);
        dialog.ShowCentred();
        import(handler);
    }
    // The outcome says whether the import was cancelled; the flag has done its work.
    main.state().ReadCancel = false;
}

ImportOutcome LogOpenCommand::Import()
{
    ApplicationState &state = m_main.state();
    ImportResult result;
    // Moved from inside the callbacks below, so whichever one is used may run only once.
    ImportOptions options = OptionsOf(m_main, WorkingFilePath(state));
    const QStringList files = state.FileList;
    if (m_append.open) {
        // A server's table: the import runs off the window's thread, its target made there too.
        WithProgressDialog(m_main, [&](ImportHandler &handler) {
            RunImportOffThread(handler, [&](ImportHandler &relay) {
                // The target is made, used and destroyed within this callback. It writes result, a
                // local of Import, so RunImportOffThread must not return before the callback has
                // ended.
                const std::unique_ptr<ImportTarget> target = m_append.open();
                result = ImportDriver(std::move(options), *target, relay).GetLogText(files);
            });
        });
    } else {
        // The import writes over the working file: a left-over kept in it is gone.
        state.KeepWorkingFile = false;
        WithProgressDialog(m_main, [&](ImportHandler &handler) {
            result = ImportDriver(std::move(options), handler).GetLogText(files);
        });
    }
    // An abort leaves the totals and period in the state alone, as Run closes the program next. A
    // cancel still takes both over from the result, but only a completed import sets the record
    // text here.
    if (result.outcome == ImportOutcome::Aborted)
        return result.outcome;
    state.TotalRecords = result.totalRecords;
    state.LogPeriod = result.period;
    if (result.outcome == ImportOutcome::Completed)
        m_main.SetRecordText(RecordCountText(result.period, result.totalRecords));
    return result.outcome;
}

void LogOpenCommand::Publish()
{
    ApplicationState &state = m_main.state();
    state.DbName = WorkingFilePath(state);
    // first() needs a list that is not empty; ChooseFiles returns false rather than store an empty
    // one.
    state.SaveFileName = ProposedSaveFileName(m_main.settings().dataPath2, state.FileList.first());
    // Needs DbName set above, and is measured before the view runs.
    const qint64 length = QFileInfo(state.DbName).size();
    m_main.RunAllAddressView();
    state.DataState = DataSource::WorkingFile;
    ShowLoadedState(m_main, length);
}

} // namespace quilvo
