#include "analyzer/output/PingCommand.h"
#include "analyzer/output/PingTerminal.h"
#include "common/General.h"
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace quilvo {
namespace {

// Echo requests per Ping: the Windows tool's default; the Linux tool would
// otherwise run until it is stopped.
const QString kPingCount = QStringLiteral("4");

// Characters after which cmd.exe reads a path as more than one word or as an
// operator, unless the path is in double quotes.
const QString kCmdSpecials = QStringLiteral(" &()[]{}^=;!'+,`~<>|");

// C:\My Logs\a.txt holds a blank and comes back in double quotes; C:\Temp\a.txt holds none of the
// characters and comes back unchanged.
QString QuotedForCmd(const QString &path)
{
    const bool needsQuotes = std::any_of(path.cbegin(), path.cend(), [](QChar c) { return kCmdSpecials.contains(c); });
    return needsQuotes ? QLatin1Char('"') + path + QLatin1Char('"') : path;
}

// A program of the system folder by its full path: a bare name would be
// searched for in the current folder first.
QString SystemProgram(const QString &systemDir, const QString &name)
{
    return systemDir + QLatin1Char('\\') + name;
}

QString WindowsProgram(const PingRequest &request, const QString &systemDir)
{
    if (request.mode == PingMode::Tracert)
        return QuotedForCmd(SystemProgram(systemDir, QStringLiteral("tracert.exe")));
    const QString ping = QuotedForCmd(SystemProgram(systemDir, QStringLiteral("ping.exe")));
    return request.lookup == NameLookup::Resolve ? ping + QStringLiteral(" -a") : ping;
}

// The tool's path (empty when it is missing), the name to report then, and its arguments.
struct LinuxTool {
    QString path;
    QString missing;
    QStringList arguments;
};

LinuxTool LinuxToolOf(const PingRequest &request, const ExecutableLookup &lookup)
{
    // "--" ends the options, so what follows is read as the target even if it begins with a
    // hyphen.
    const QStringList target{QStringLiteral("--"), request.address};
    if (request.mode == PingMode::Ping) {
        QStringList arguments{QStringLiteral("-c"), kPingCount};
        if (request.lookup == NameLookup::NumericOnly)
            arguments.append(QStringLiteral("-n"));
        return {lookup(QStringLiteral("ping")), QStringLiteral("ping"), arguments + target};
    }
    // tracepath is tried only when traceroute is not found. If both are missing, the message names
    // traceroute alone.
    QString path = lookup(QStringLiteral("traceroute"));
    if (path.isEmpty())
        path = lookup(QStringLiteral("tracepath"));
    return {path, QStringLiteral("traceroute"), target};
}

} // namespace

QString PingLaunch::commandText() const
{
    if (!nativeArguments.isEmpty())
        return program + QLatin1Char(' ') + nativeArguments;
    return QStringList(QStringList{program} + arguments).join(QLatin1Char(' '));
}

QString FindExecutable(const QString &name)
{
    // Resolving links matters to FindTerminal: x-terminal-emulator is commonly a link, and the
    // terminal is recognised by the file name it leads to.
    const QString path = QStandardPaths::findExecutable(name);
    return path.isEmpty() ? path : QFileInfo(path).canonicalFilePath();
}

TargetOs CurrentOs()
{
#ifdef Q_OS_WIN
    return TargetOs::Windows;
#else
    return TargetOs::Linux;
#endif
}

QString ProposedOutputFile(const QString &tempDir, PingMode mode, const QString &address)
{
    const QString prefix = mode == PingMode::Ping ? QStringLiteral("Pg") : QStringLiteral("Tr");
    return tempDir + prefix + ReplaceAll(address, QStringLiteral("."), QString()) + QStringLiteral(".txt");
}

PingLaunch WindowsPingLaunch(const PingRequest &request, const QString &osName, const QString &systemDir)
{
    PingLaunch launch;
    launch.program = SystemProgram(systemDir, osName == QLatin1String("Windows9x") ? QStringLiteral("command.com")
                                                                                   : QStringLiteral("cmd.exe"));
    QString run = WindowsProgram(request, systemDir) + QLatin1Char(' ') + request.address;
    if (!request.outputFile.isEmpty())
        run += QStringLiteral(" > ") + QuotedForCmd(request.outputFile);
    // /S: the interpreter drops exactly the outer quotes, so a quoted program
    // path and a quoted output file both keep theirs.
    const QString quotedRun = QLatin1Char('"') + run + QLatin1Char('"');
    if (request.outputFile.isEmpty()) {
        launch.nativeArguments = QStringLiteral("/S /K ") + quotedRun;
        launch.window = LaunchWindow::NormalFocused;
    } else {
        launch.nativeArguments = QStringLiteral("/S /C ") + quotedRun;
        launch.window = LaunchWindow::Hidden;
    }
    return launch;
}

PingPlan LinuxPingPlan(const PingRequest &request, const ExecutableLookup &lookup)
{
    const LinuxTool tool = LinuxToolOf(request, lookup);
    if (tool.path.isEmpty())
        return {std::nullopt, QStringLiteral("ｺﾏﾝﾄﾞ %1 が見つかりません。").arg(tool.missing)};
    PingLaunch launch;
    // This comes before the terminal search, so writing to a file also works on a machine without
    // a terminal emulator.
    if (!request.outputFile.isEmpty()) {
        launch.program = tool.path;
        launch.arguments = tool.arguments;
        launch.outputFile = request.outputFile;
        launch.window = LaunchWindow::Hidden;
        return {launch, {}};
    }
    const std::optional<TerminalCommand> terminal = FindTerminal(lookup);
    if (!terminal)
        return {std::nullopt, QStringLiteral("結果を表示する端末ｴﾐｭﾚｰﾀが見つかりません。\r\n"
                                             "「ﾌｧｲﾙ出力」を選ぶと結果をﾌｧｲﾙに書き出せます。")};
    launch.program = terminal->program;
    launch.arguments = terminal->leadingArgs + QStringList{tool.path} + tool.arguments;
    launch.window = LaunchWindow::NormalFocused;
    return {launch, {}};
}

PingPlan PlanPing(const PingRequest &request, TargetOs os, const QString &osName, const QString &systemDir,
                  const ExecutableLookup &lookup)
{
    if (os == TargetOs::Windows)
        return {WindowsPingLaunch(request, osName, systemDir), {}};
    return LinuxPingPlan(request, lookup);
}

} // namespace quilvo
