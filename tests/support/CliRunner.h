#pragma once
// Runs the built quilvo-cli program from a test.
#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

class QProcess;

namespace quilvo::test {

class TestEnvironment;

struct CliResult {
    int exitCode = -1; // -1 when the program crashed or did not finish in a minute
    QByteArray out;
    QByteArray err;
};

// Starts quilvo-cli with args in process, which the caller waits for. With
// env as RunCli has it.
void StartCli(QProcess &process, const QStringList &args, const TestEnvironment *env = nullptr);

// With env, the child's settings store is the test's own (the location
// TestEnvironment gives QSettings), its home the test's directory and its zone UTC.
// A fileSizeLimit above 0 (bytes) caps every file the child writes, as a full
// disk would: a write past it fails (EFBIG) instead of ending the child.
CliResult RunCli(const QStringList &args, const TestEnvironment *env = nullptr, qint64 fileSizeLimit = 0);

} // namespace quilvo::test
