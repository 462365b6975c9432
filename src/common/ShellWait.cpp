/*
 * Starts an external program and either leaves it running on its own or waits for it in a nested
 * event loop. Both modes share one preparation step, which sets the program, its arguments and its
 * output channels. In the waiting mode the process signals end the loop, and the state found
 * afterwards decides which outcome is reported.
 */
#include "common/ShellWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace quilvo {

QString ProcessCommand::CommandText() const
{
    return nativeArguments.isEmpty() ? program : program + QLatin1Char(' ') + nativeArguments;
}

namespace {

void prepare(QProcess &process, const ProcessCommand &command)
{
    process.setProgram(command.program.trimmed());
#ifdef Q_OS_WIN
    process.setNativeArguments(command.nativeArguments.trimmed());
    // Its own console window, shown normally, as a program started by the user.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->flags |= CREATE_NEW_CONSOLE;
        // Without this flag cleared, the program would use the handles passed by QProcess instead
        // of those of its new console.
        arguments->startupInfo->dwFlags &= ~STARTF_USESTDHANDLES;
    });
#else
    process.setArguments(command.arguments);
#endif
    process.setProcessChannelMode(QProcess::ForwardedChannels);
}

} // namespace

ShellOutcome ShellWait(const ProcessCommand &command, WaitMode wait)
{
    if (command.program.trimmed().isEmpty())
        return ShellOutcome::NotStarted;
    QProcess process;
    prepare(process, command);
    // A detached process does not depend on the local QProcess, which is destroyed on return.
    if (wait == WaitMode::NoWait)
        return process.startDetached() ? ShellOutcome::Started : ShellOutcome::NotStarted;

    QEventLoop loop;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        // Other errors do not end the wait: after a crash, for instance, finished still arrives
        // and quits the loop.
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    process.start();
    // Either signal may come from start() itself or from the loop.
    if (!failedToStart && process.state() != QProcess::NotRunning)
        loop.exec();
    if (failedToStart)
        return ShellOutcome::NotStarted;

    ShellOutcome outcome = ShellOutcome::Ended;
    if (process.state() != QProcess::NotRunning) {
        // The loop ended because the application is quitting.
        process.kill();
        // The wait is bounded so that a process slow to die cannot hold up quitting for more than
        // three seconds.
        process.waitForFinished(3000);
        outcome = ShellOutcome::Interrupted;
    }
    QCoreApplication::processEvents();
    return outcome;
}

} // namespace quilvo
