#include "analyzer/import/LogAppendCommand.h"
#include "analyzer/import/AppendSummary.h"
#include "analyzer/import/CommandSteps.h"
#include "analyzer/import/ImportOffThread.h"
#include "analyzer/import/ImportTexts.h"
#include "analyzer/import/LogOpenCommand.h"
#include "analyzer/logdb/AppendTarget.h"
#include "analyzer/state/ApplicationState.h"
#include "analyzer/state/MainWindowHost.h"
#include "analyzer/state/SaveFileText.h"
#include "common/General.h"

namespace quilvo {

namespace {
constexpr int kInformationOk = 40;
} // namespace

LogAppendCommand::LogAppendCommand(MainWindowHost &main, AppendTarget &target, bool acrossNetwork)
    : m_main(main), m_target(target), m_acrossNetwork(acrossNetwork)
{
}

void LogAppendCommand::Run()
{
    // An open list keeps a cursor on the file, whose read lock the commit would wait for.
    if (!CloseDataWindows(m_main))
        return;
    bool ended = false;
    RunWithErrorBox(kOpenErrorTitle, [this, &ended] {
        const QStringList files = LogOpenCommand::AskForLogs(m_main, kAppendTitle);
        if (!files.isEmpty()) {
            const AppendResult result = Append(files);
            if (result.import.outcome == ImportOutcome::Completed)
                ShowMsg(kAppendTitle, AppendSummaryText(result), kInformationOk);
        }
        ended = true;
    });
    // The rows are shown again, added to or, given up, as they were; after a failure the store may be out of
    // reach, and its list would only fail again.
    if (!ended)
        return;
    const ApplicationState &state = m_main.state();
    m_main.SetRecordText(RecordCountText(state.LogPeriod, state.TotalRecords));
    m_main.RunAllAddressView();
}

AppendResult LogAppendCommand::Append(const QStringList &files)
{
    AppendResult result;
    ImportOptions options = LogOpenCommand::OptionsOf(m_main, QString());
    const auto append = [&](ImportHandler &handler) {
        result = AppendImport(m_target, std::move(options), handler).run(files);
    };
    LogOpenCommand::WithProgressDialog(m_main, [&](ImportHandler &handler) {
        if (m_acrossNetwork)
            RunImportOffThread(handler, append);
        else
            append(handler);
    });
    ApplicationState &state = m_main.state();
    if (result.import.outcome != ImportOutcome::Completed)
        return result;
    state.TotalRecords += result.import.storedRows;
    if (result.import.period)
        state.LogPeriod = result.import.period;
    m_main.SetRecordText(RecordCountText(state.LogPeriod, state.TotalRecords));
    // A saved file has grown: panel 2 tells its new size (a server's panel tells its location).
    if (state.DataState != DataSource::Server)
        m_main.SetSaveFileText(SaveFileText(state.DbName));
    return result;
}

} // namespace quilvo
