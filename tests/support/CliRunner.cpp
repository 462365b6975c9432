/*
 * Starts the command-line program as a child process, waits for it to end and hands back its exit
 * code and both output streams.
 */
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include <QProcess>

namespace quilvo::test {

CliResult RunCli(const QStringList &args, const TestEnvironment *env)
{
    QProcess process;
    if (env) {
        // Starts from the system environment, so the child keeps everything but these three
        // variables.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), env->path() + QStringLiteral("/settings/user"));
        environment.insert(QStringLiteral("HOME"), env->path());
        environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(QUILVO_CLI), args);
    CliResult result;
    // A failed start, a timeout or a crash returns the untouched result with exit code -1.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace quilvo::test
