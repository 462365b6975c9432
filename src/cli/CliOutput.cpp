#include "cli/CliOutput.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include <QFile>
#include <QLocale>
#include <QTemporaryFile>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace quilvo::cli {

namespace {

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

TemporaryOutput::~TemporaryOutput()
{
    remove();
}

bool TemporaryOutput::reserve(QString &error)
{
    QTemporaryFile file(m_output + QStringLiteral(".XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open()) {
        error = QStringLiteral("cannot write %1: %2").arg(m_output, file.errorString());
        return false;
    }
    m_path = file.fileName();
    return true;
}

bool TemporaryOutput::commit(QString &error)
{
    std::error_code renamed;
    std::filesystem::rename(m_path.toStdWString(), m_output.toStdWString(), renamed);
    if (renamed) {
        remove();
        error = QStringLiteral("cannot write %1: %2").arg(m_output, QString::fromLocal8Bit(renamed.message()));
        return false;
    }
    QFile::remove(m_path + QStringLiteral("-journal"));
    m_path.clear();
    return true;
}

void TemporaryOutput::remove()
{
    if (m_path.isEmpty())
        return;
    for (const char *suffix : {"", "-journal", ".part"})
        QFile::remove(m_path + QLatin1String(suffix));
    m_path.clear();
}

QString EndOfLoadText(qint64 totalRecords, const std::optional<LogPeriod> &period)
{
    const QString count = QLocale(QLocale::English).toString(totalRecords);
    const QString caption = period ? PeriodCaption(period->first, period->last) : QString();
    return caption + QStringLiteral("総ﾚｺｰﾄﾞ数 ") + count + QStringLiteral("件");
}

} // namespace quilvo::cli
