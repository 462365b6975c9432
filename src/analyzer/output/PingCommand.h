#pragma once
// The command a Ping or Tracert run starts, built for Windows or for Linux
// from the same choices. Pure functions: what is on this machine comes in
// through an ExecutableLookup, so both branches are tested everywhere.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quilvo {

enum class PingMode { Ping, Tracert };
// Ping only: the "アドレスを解決してコンピュータ名に変える" choice.
enum class NameLookup { Resolve, NumericOnly };
enum class TargetOs { Windows, Linux };
enum class LaunchWindow { Hidden, NormalFocused };

struct PingRequest {
    PingMode mode = PingMode::Ping;
    QString address;    // checked by IsPingAddress
    NameLookup lookup = NameLookup::Resolve;
    QString outputFile; // empty: shown in a console window that stays open
};

struct PingLaunch {
    QString program;
    QStringList arguments;   // Linux: one entry per argument, never seen by a shell
    QString nativeArguments; // Windows: the interpreter's command line after its name
    QString outputFile;      // Linux: the file the program's output and errors go to
    LaunchWindow window = LaunchWindow::NormalFocused;

    // Windows: program + " " + nativeArguments, the exact command line.
    // Linux: program and arguments joined by blanks (for messages only).
    QString commandText() const;
};

// A launch, or why there is none (a tool or a terminal is missing).
struct PingPlan {
    std::optional<PingLaunch> launch;
    QString problem;
};

// The path of an executable found on the search path (links resolved to the
// file they lead to), or empty.
using ExecutableLookup = std::function<QString(const QString &name)>;

// The system's own search: QStandardPaths::findExecutable, links resolved.
QString FindExecutable(const QString &name);
TargetOs CurrentOs();

// tempDir + "Pg" (Ping) or "Tr" (Tracert) + the address without its dots + ".txt".
QString ProposedOutputFile(const QString &tempDir, PingMode mode, const QString &address);

// cmd.exe (command.com when osName is "Windows9x") with /S /C and the output
// redirected into outputFile (quoted when it holds a blank or a character
// that means something to the interpreter), hidden; or /S /K in a normal
// window; the command after /C or /K in double quotes. The interpreter and
// the tool are named by their full path in systemDir (the system folder,
// without a trailing separator), never looked up on the search path.
PingLaunch WindowsPingLaunch(const PingRequest &request, const QString &osName, const QString &systemDir);
// ping -c 4 (with -n for NumericOnly), traceroute or else tracepath, the
// address after "--". With an output file the tool runs alone, hidden;
// otherwise it runs in a terminal emulator (PingTerminal) that stays open.
PingPlan LinuxPingPlan(const PingRequest &request, const ExecutableLookup &lookup);
PingPlan PlanPing(const PingRequest &request, TargetOs os, const QString &osName, const QString &systemDir,
                  const ExecutableLookup &lookup);

} // namespace quilvo
