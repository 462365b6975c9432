#pragma once
// ﾛｸﾞの追加読込: adds the chosen logs to the open store through its ledger
// (AppendImport), with the log open's progress dialog, cancel and error
// questions; a cancel or an abort adds nothing. The store is given as the
// AppendTarget to add to: a saved file in place today, a server's the same
// way. GUI thread only.
#include <QStringList>

namespace quilvo {

class AppendTarget;
class MainWindowHost;
struct AppendResult;

class LogAppendCommand {
public:
    // target outlives the command. acrossNetwork (a server's): the import runs
    // off the window's thread (RunImportOffThread).
    LogAppendCommand(MainWindowHost &main, AppendTarget &target, bool acrossNetwork = false);

    // Closes the data windows (asking first), asks for the logs, adds them,
    // shows the completion message and the all-address view.
    void Run();
    // Adds files without asking for them; returns what became of them.
    AppendResult Append(const QStringList &files);

private:
    MainWindowHost &m_main;
    AppendTarget &m_target;
    bool m_acrossNetwork;
};

} // namespace quilvo
