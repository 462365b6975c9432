#pragma once
// Starting an external program and waiting for its end while the caller's
// event loop keeps running (windows, tray, timers stay alive).
#include <QString>
#include <QStringList>

namespace quilvo {

// One program run in both forms: on Windows the exact command line
// (program path, a blank, nativeArguments); elsewhere program with the
// argument list, never through a shell.
struct ProcessCommand {
    QString program;          // path of the program file
    QStringList arguments;    // one entry per argument, unquoted (not Windows)
    QString nativeArguments;  // the command-line text after the program path (Windows)

    // program + " " + nativeArguments: the Windows command line.
    QString CommandText() const;
};

enum class WaitMode { NoWait, Wait };
enum class ShellOutcome {
    Ended,       // Wait: the process ran and has ended (its exit code is not looked at)
    Started,     // NoWait: the process was started
    NotStarted,  // the program could not be started
    Interrupted, // Wait: the application began to quit while the process ran; it is killed
};

// Starts command (blanks around the program path trimmed). With Wait, returns
// only after the process has ended, running a local QEventLoop meanwhile: timers
// and window events are handled (and may re-enter the caller). Needs a
// QCoreApplication. GUI thread only.
ShellOutcome ShellWait(const ProcessCommand &command, WaitMode wait);

} // namespace quilvo
