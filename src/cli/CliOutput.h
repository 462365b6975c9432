#pragma once
// What the commands that write a log database share: the output written
// beside itself under a temporary name and renamed into place only on
// success, the end-of-load text, interrupts and error lines on stderr.
#include "analyzer/logdb/LogSchema.h"
#include <QLockFile>
#include <QString>
#include <optional>

namespace quilvo {
class StepError;
}

namespace quilvo::cli {

// SIGINT and SIGTERM set Interrupted(); a second one ends the program at once.
void InstallInterruptHandlers();
bool Interrupted();

// One line on stderr.
void PrintError(const QString &message);

// A failed step as the command line tells it: the cause in a few words, then
// the technical description; the description alone when its cause is unknown.
QString CliErrorText(const QString &description, int number);

// What a failed step says on the command line: "interrupted" after an
// interrupt (which ends a store's running call), else CliErrorText.
QString StepFailureText(const StepError &error);

// The file beside output (PartFileOf(output)) where the database is built.
// While reserved, a lock (that name + ".lock") keeps other runs writing the
// same output away; what a killed run left there is removed by the next. An
// output marked read-only is refused. Destroyed before commit(), it removes
// the file (and its journal); output stays as it was.
class TemporaryOutput {
public:
    explicit TemporaryOutput(QString output);
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput &) = delete;
    TemporaryOutput &operator=(const TemporaryOutput &) = delete;

    // Takes the name; false with error set when output is read-only, another
    // run writes it, or its directory cannot take the file.
    bool reserve(QString &error);
    const QString &path() const { return m_path; }
    // Renames the temporary file over output in one step (output's permissions
    // kept); false with error set (the temporary file is then removed).
    bool commit(QString &error);

private:
    void remove();
    void removeParts();
    QString m_output;
    QString m_path;
    QLockFile m_lock;
};

// The status text the analyzer shows after a load: the period and the record count.
QString EndOfLoadText(qint64 totalRecords, const std::optional<LogPeriod> &period);

} // namespace quilvo::cli
