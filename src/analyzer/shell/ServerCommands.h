#pragma once
// The main window's commands on a ClickHouse server: connecting (as a file
// opened in place: the data windows closed, the server's totals read, the
// all-address view), 上書き保存 / 名前を付けて保存 of its rows into a
// database file (a copy to take home), and the import that appends to its
// table. The server work runs off the window's thread. GUI thread only.
#include "analyzer/import/LogOpenCommand.h"
#include "analyzer/connect/ServerConnection.h"
#include <functional>
#include <memory>
#include <optional>

namespace quilvo {

class MainWindowHost;
class ServerSession;
struct BrowseContext;

class ServerCommands {
public:
    // Asks where to connect and connects; nullopt when cancelled or refused.
    using Connector = std::function<std::optional<ServerConnection>()>;

    // session is the main window's: set while a server is connected; all outlive this object.
    ServerCommands(MainWindowHost &main, BrowseContext &context, std::unique_ptr<ServerSession> &session);

    // ｻｰﾊﾞｰに接続: after the data windows are closed, a connection from
    // connect whose totals could be read replaces what was loaded.
    void Connect(const Connector &connect);
    // Runs open, a load of a database file: its views read the file, and the
    // connection ends once the file is loaded (it stays when open loaded nothing).
    void OpenFileInstead(const std::function<void()> &open);
    // The server's rows into SaveFileName, without asking.
    void Save();
    // The same into a file asked for, which becomes SaveFileName.
    void SaveAs();
    // The log import's target: the connected server's table, its totals shown after.
    ImportDestination ImportTarget();
    // ﾛｸﾞの追加読込 into the connected server: only what its ledger has not taken.
    void AppendLogs();

private:
    // The server's totals read and shown as a loaded file's; false when they could not be read.
    bool ShowServerData();
    // The server's rows written into target; false when cancelled or failed (target as it was).
    bool CopyRows(const QString &target);

    MainWindowHost &m_main;
    BrowseContext &m_context;
    std::unique_ptr<ServerSession> &m_session;
};

// The main window's caption while connected to location.
QString ServerCaption(const QString &location);

} // namespace quilvo
