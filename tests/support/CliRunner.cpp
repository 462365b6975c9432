/*
 * Runs the command line program as a child process, with its home and settings moved into the
 * test's directory when an environment is given, and collects its exit code and output once it has
 * ended.
 */
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include <QProcess>
#include <csignal>
#include <sys/resource.h>

namespace quilvo::test {

void StartCli(QProcess &process, const QStringList &args, const TestEnvironment *env)
{
    if (env) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), env->path() + QStringLiteral("/settings/user"));
        environment.insert(QStringLiteral("HOME"), env->path());
        environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(QUILVO_CLI), args);
}

CliResult RunCli(const QStringList &args, const TestEnvironment *env, qint64 fileSizeLimit)
{
    QProcess process;
    if (fileSizeLimit > 0) {
        process.setChildProcessModifier([fileSizeLimit] {
            // The default action of SIGXFSZ would end the child. An ignored signal stays ignored
            // across exec, so the program sees a failed write instead.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    StartCli(process, args, env);
    CliResult result;
    // After a timeout or crash the outputs stay empty too, even if the child had printed
    // something.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace quilvo::test
