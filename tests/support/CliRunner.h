#pragma once
// Runs the built quilvo-cli program from a test.
#include <QByteArray>
#include <QStringList>

namespace quilvo::test {

class TestEnvironment;

struct CliResult {
    int exitCode = -1; // -1 when the program crashed or did not finish in a minute
    QByteArray out;
    QByteArray err;
};

// With env, the child's settings store is the test's own (the location
// TestEnvironment gives QSettings), its home the test's directory and its zone UTC.
CliResult RunCli(const QStringList &args, const TestEnvironment *env = nullptr);

} // namespace quilvo::test
