/*
 * Connects the main window to a ClickHouse server, shows its totals as loaded data and copies its
 * rows out to a database file. Connecting and the import's closing step both end in
 * ShowServerData, which works on m_session, so a session must be in place first; it changes the
 * application state only once the totals are read. m_session owns the server list and
 * m_context.server merely points into it, so the two have to change together. Save and SaveAs
 * share CopyRows, which fills a part file and then swaps it in.
 */
#include "analyzer/shell/ServerCommands.h"
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/ServerList.h"
#include "analyzer/dbfiles/SaveCommands.h"
#include "analyzer/import/BackgroundTask.h"
#include "analyzer/import/CommandSteps.h"
#include "analyzer/import/ImportTexts.h"
#include "analyzer/import/LogAppendCommand.h"
#include "analyzer/logdb/FileImportTarget.h"
#include "analyzer/logdb/FileLedger.h"
#include "analyzer/logdb/RowSink.h"
#include "analyzer/logdb/SafeFileCopy.h"
#include "analyzer/shell/ServerSession.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/state/ApplicationState.h"
#include "analyzer/state/MainWindowHost.h"
#include "analyzer/store/ClickHouseAppendTarget.h"
#include "analyzer/store/ClickHouseImportTarget.h"
#include "analyzer/store/ClickHouseServerList.h"
#include "analyzer/store/StoreRowCopy.h"
#include "common/ErrorReport.h"
#include "common/ReadOnlyTarget.h"

namespace quilvo {

namespace {

struct ServerTotals {
    qint64 records = 0;
    std::optional<LogPeriod> period;
};

// work off the window's thread, told as what in the progress dialog; false
// when it failed (the error report answered 中止 or 無視) or 中止 was pressed.
bool RunOnServer(QWidget &owner, const QString &what, const std::function<void(const CancelCheck &)> &work)
{
    bool done = false;
    RunStep([&] {
        BackgroundTask task(&owner, {QStringLiteral("ｻｰﾊﾞｰ読込中"), what, QStringLiteral("読込中...................")});
        done = task.run([&] { work([&task] { return task.cancelled(); }); });
    });
    return done;
}

// The totals of the server opened by open; nullopt when they could not be read.
std::optional<ServerTotals> ReadTotals(QWidget &owner, const ServerSession::StoreOpener &open)
{
    // Filled by reference inside the task and handed out only when the whole step succeeded, so a
    // count without its period never reaches the caller.
    ServerTotals read;
    if (!RunOnServer(owner, QStringLiteral("ﾚｺｰﾄﾞ数を数えています"), [&](const CancelCheck &cancelled) {
            const std::unique_ptr<LogStore> store = open(cancelled);
            read.records = store->countRecords({});
            read.period = store->readPeriod({});
        }))
        return std::nullopt;
    return read;
}

// The rows of the store open makes, written as a database file at path (made
// anew), with the store's ledger. Throws StepError; a cancelled copy throws too.
void WriteStoreFile(const ServerSession::StoreOpener &open, const QString &path, BackgroundTask &task)
{
    FileImportTarget file(path);
    file.create();
    // The ledger is kept out here because the store lives only in the block below. Leaving that
    // block also destroys the sink before finish() runs on the file.
    Ledger ledger;
    {
        const std::unique_ptr<RowSink> sink = file.open();
        const std::unique_ptr<LogStore> store = open([&task] { return task.cancelled(); });
        ledger = store->ledger();
        const std::optional<qint64> rows = AppendStoreRows(*store, *sink, [&task] {
            task.advance(1);
            return !task.cancelled();
        });
        // An empty result means the copy was stopped. Throwing skips finish() and the ledger, and
        // CopyRows then removes the part file.
        if (!rows) {
            sink->dropPending();
            throw StepError(QStringLiteral("cancelled"));
        }
        sink->commit();
    }
    file.finish();
    if (!ledger.empty())
        WriteFileLedger(path, ledger);
}

} // namespace

QString ServerCaption(const QString &location)
{
    return QStringLiteral("Quilvo(NCSA):") + location;
}

ServerCommands::ServerCommands(MainWindowHost &main, BrowseContext &context, std::unique_ptr<ServerSession> &session)
    : m_main(main), m_context(context), m_session(session)
{
}

void ServerCommands::Connect(const Connector &connect)
{
    if (!CloseDataWindows(m_main))
        return;
    m_main.ResetPeriod();
    std::optional<ServerConnection> connection = connect();
    if (!connection)
        return;
    std::unique_ptr<ServerList> list;
    if (!RunOnServer(m_main.hostWindow(), QStringLiteral("ｻｰﾊﾞｰに接続しています"),
                     [&](const CancelCheck &) { list = OpenServerList(connection->endpoint); }))
        return;
    // ShowServerData reads m_session, so the new session goes in before its totals are known and
    // the old one is kept aside. When the totals can't be read, m_context.server has not been
    // touched and still points at the old session's list, so the old session must stay alive and
    // be put back.
    std::unique_ptr<ServerSession> previous = std::move(m_session);
    m_session = std::make_unique<ServerSession>(std::move(*connection), std::move(list));
    if (!ShowServerData()) {
        // The earlier data stays loaded, as after a file that could not be read.
        m_session = std::move(previous);
        return;
    }
}

void ServerCommands::OpenFileInstead(const std::function<void()> &open)
{
    // Cleared first so that views made during open() don't read the server. DataState then tells
    // what happened: if it is still Server, no file replaced the data, and the pointer goes back
    // to the list of the session that was kept.
    m_context.server = nullptr;
    open();
    if (m_main.state().DataState != DataSource::Server)
        m_session.reset();
    else if (m_session)
        m_context.server = m_session->list();
}

bool ServerCommands::ShowServerData()
{
    const std::optional<ServerTotals> totals =
        ReadTotals(m_main.hostWindow(), m_session->storeOpener(m_main.settings().serverTimeout));
    if (!totals)
        return false;
    ApplicationState &state = m_main.state();
    state.TotalRecords = 0;
    m_main.ResetForNewData();
    state.DbName = m_session->location();
    // Tested before DataState is set below. Only a change from other data gives the default name;
    // a reconnect, or the refresh after an import, keeps a name chosen in SaveAs.
    if (state.DataState != DataSource::Server)
        state.SaveFileName = m_main.settings().dataPath2 + QString::fromLatin1(kDefaultSaveName);
    state.DataState = DataSource::Server;
    state.TotalRecords = totals->records;
    state.LogPeriod = totals->period;
    m_context.server = m_session->list();
    m_main.SetRecordText(RecordCountText(totals->period, totals->records));
    m_main.RunAllAddressView();
    m_main.EnableSaveCommands();
    m_main.SetCaption(ServerCaption(m_session->location()));
    m_main.SetSaveFileText(m_session->location());
    return true;
}

void ServerCommands::Save()
{
    CopyRows(m_main.state().SaveFileName);
}

void ServerCommands::SaveAs()
{
    ApplicationState &state = m_main.state();
    const QString target = AskSaveTarget(state, state.SaveFileName);
    if (!target.isEmpty() && CopyRows(target))
        state.SaveFileName = target;
}

bool ServerCommands::CopyRows(const QString &target)
{
    bool written = false;
    RunWithErrorBox(kSaveErrorTitle, [&] {
        RefuseReadOnlyTarget(target);
        // Built where the command line builds its files, renamed over target when complete.
        const QString part = PartFileOf(target);
        RemoveStalePart(target);
        BackgroundTask task(&m_main.hostWindow(),
                            {QStringLiteral("ｻｰﾊﾞｰから保存中"), target, QStringLiteral("保存ﾚｺｰﾄﾞ数")});
        task.setTotal(m_main.state().TotalRecords);
        const auto open = m_session->storeOpener(m_main.settings().serverTimeout);
        // A stopped copy can surface as an exception or as false from run(), so the part file is
        // removed on both paths. The rethrow passes the error on to the error box, with written
        // still false.
        try {
            written = task.run([&] {
                WriteStoreFile(open, part, task);
                ReplaceFile(part, target);
            });
        } catch (...) {
            RemoveStalePart(target);
            throw;
        }
        if (!written)
            RemoveStalePart(target);
    });
    return written;
}

void ServerCommands::AppendLogs()
{
    // Made without a request: the import's thread makes its first.
    ClickHouseAppendTarget target(m_session->endpoint(m_main.settings().serverTimeout), {});
    LogAppendCommand(m_main, target, true).Run();
}

ImportDestination ServerCommands::ImportTarget()
{
    // The endpoint is captured by value, so the factory does not touch the session when it is
    // called later. The second function captures this and needs this object alive; if it can't
    // read the totals, the earlier ones stay shown.
    return {[endpoint = m_session->endpoint(m_main.settings().serverTimeout)] {
                return std::make_unique<ClickHouseImportTarget>(endpoint);
            },
            [this] { ShowServerData(); }};
}

} // namespace quilvo
