#include "cli/CliOutput.h"
#include "analyzer/logdb/SafeFileCopy.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include "common/ReadOnlyTarget.h"
#include <QFile>
#include <QLocale>
#include <csignal>
#include <cstdio>

namespace quilvo::cli {

namespace {

// A volatile sig_atomic_t can be written in a signal handler and read outside it without a torn
// value.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int signal)
{
    interrupted = 1;
    std::signal(signal, SIG_DFL); // a second one ends the program at once
}

const char *CauseWords(ErrorCause cause)
{
    switch (cause) {
    case ErrorCause::FileNotFound:
        return "file not found";
    case ErrorCause::PathNotFound:
        return "folder not found";
    case ErrorCause::AccessDenied:
        return "access denied";
    case ErrorCause::EmptyFile:
        return "the file is empty";
    case ErrorCause::DiskFull:
        return "disk full";
    case ErrorCause::DeviceIo:
        return "input/output error";
    case ErrorCause::InUse:
        return "in use by another process";
    case ErrorCause::Damaged:
        return "the file is damaged";
    case ErrorCause::NotADatabase:
        return "not a database file of quilvo";
    case ErrorCause::OutOfMemory:
        return "out of memory";
    case ErrorCause::CannotOpen:
        return "cannot open the file";
    case ErrorCause::Unknown:
    case ErrorCause::InDescription:
    // A server's failure: its description says what went wrong in the CLI's words already.
    case ErrorCause::ServerUnreachable:
    case ErrorCause::ServerSilent:
    case ErrorCause::ServerRefused:
    case ErrorCause::ServerBroken:
        break;
    }
    return nullptr;
}

} // namespace

QString CliErrorText(const QString &description, int number)
{
    const char *words = CauseWords(CauseOfError(number));
    return words ? QLatin1String(words) + QStringLiteral(": ") + description : description;
}

QString StepFailureText(const StepError &error)
{
    return Interrupted() ? QStringLiteral("interrupted") : CliErrorText(error.description(), error.number());
}

void InstallInterruptHandlers()
{
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

bool Interrupted()
{
    return interrupted != 0;
}

void PrintError(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

TemporaryOutput::TemporaryOutput(QString output)
    : m_output(std::move(output)), m_lock(PartFileOf(m_output) + QStringLiteral(".lock"))
{
    // A live run's lock never ages; a dead one's is known by its process id.
    m_lock.setStaleLockTime(0);
}

TemporaryOutput::~TemporaryOutput()
{
    remove();
}

bool TemporaryOutput::reserve(QString &error)
{
    try {
        RefuseReadOnlyTarget(m_output);
    } catch (const StepError &refusal) {
        error = CliErrorText(refusal.description(), refusal.number());
        return false;
    }
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError) {
            error = QStringLiteral("cannot write %1: another run is writing it").arg(m_output);
            return false;
        }
        // The lock is the first file made beside output: its refusal is the folder's.
        const int number = m_lock.error() == QLockFile::PermissionError ? file_error::kAccessDenied : 0;
        error = CliErrorText(QStringLiteral("cannot write %1: cannot create %2").arg(m_output, PartFileOf(m_output)),
                             number);
        return false;
    }
    removeParts();
    QFile file(PartFileOf(m_output));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        error = CliErrorText(QStringLiteral("cannot write %1: %2").arg(m_output, file.errorString()),
                             FileErrorNumber(file));
        m_lock.unlock();
        return false;
    }
    m_path = file.fileName();
    return true;
}

bool TemporaryOutput::commit(QString &error)
{
    try {
        ReplaceFile(m_path, m_output);
    } catch (const StepError &failure) {
        remove();
        error = CliErrorText(QStringLiteral("cannot write %1: %2").arg(m_output, failure.description()), failure.number());
        return false;
    }
    remove(); // the journal that may stay beside the renamed file
    return true;
}

void TemporaryOutput::remove()
{
    if (m_path.isEmpty())
        return;
    removeParts();
    m_path.clear();
    m_lock.unlock();
}

void TemporaryOutput::removeParts()
{
    // A single database is copied into the temporary file by the safe copy, through its own part file.
    const QString part = PartFileOf(m_output);
    RemoveStalePart(m_output);
    RemoveStalePart(part);
}

QString EndOfLoadText(qint64 totalRecords, const std::optional<LogPeriod> &period)
{
    const QString count = QLocale(QLocale::English).toString(totalRecords);
    const QString caption = period ? PeriodCaption(period->first, period->last) : QString();
    return caption + QStringLiteral("総ﾚｺｰﾄﾞ数 ") + count + QStringLiteral("件");
}

} // namespace quilvo::cli
