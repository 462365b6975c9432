/*
 * Hands a PingLaunch to the system as a detached process. On Windows the window choice becomes
 * creation flags and the interpreter handles any output file; elsewhere the argument list is
 * passed as it is and the output file is prepared here. The returned text covers only failures up
 * to the start, not how the tool fares afterwards.
 */
#include "analyzer/output/PingProcess.h"
#include <QFile>
#include <QProcess>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quilvo {
namespace {

QString NotStarted(const PingLaunch &launch)
{
    return QStringLiteral("%1 を起動できませんでした。").arg(launch.program);
}

} // namespace

QString StartPing(const PingLaunch &launch)
{
    QProcess process;
    process.setProgram(launch.program);
#ifdef Q_OS_WIN
    // The command line goes to the interpreter exactly as built.
    process.setNativeArguments(launch.nativeArguments);
    // Runs while startDetached creates the process, so it must be set before that call.
    // CREATE_NO_WINDOW is cleared before a new console is asked for, because the two contradict
    // each other.
    process.setCreateProcessArgumentsModifier([window = launch.window](QProcess::CreateProcessArguments *args) {
        if (window == LaunchWindow::NormalFocused) {
            args->flags &= ~DWORD(CREATE_NO_WINDOW);
            args->flags |= CREATE_NEW_CONSOLE;
        } else {
            args->flags |= CREATE_NO_WINDOW;
        }
    });
#else
    process.setArguments(launch.arguments);
    if (!launch.outputFile.isEmpty()) {
        QFile output(launch.outputFile);
        // Opening the file here reports an unwritable path before anything is started, and
        // Truncate drops an earlier run's text, which the appending channels below would keep.
        if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("%1 に書き込めません。\r\n(%2)").arg(launch.outputFile, output.errorString());
        output.close();
        // Both channels append, so that neither overwrites what the other wrote.
        process.setStandardOutputFile(launch.outputFile, QIODevice::Append);
        process.setStandardErrorFile(launch.outputFile, QIODevice::Append);
    }
#endif
    return process.startDetached() ? QString() : NotStarted(launch);
}

} // namespace quilvo
