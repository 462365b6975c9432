/*
 * Gathers what differs between Windows and the POSIX systems: directories, command line, process
 * start and end, and flushing to disk. Directory results carry a trailing separator so callers can
 * append a file name directly. The command line is tied to SplitList in both directions: SplitList
 * fetches CommandLineText when given no text, and on Windows CommandLineItems passes that text to
 * SplitList.
 */
#include "common/Platform.h"
#include "common/General.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quilvo::platform {
namespace {

bool endsWithSeparator(const QString &path)
{
    // A forward slash is accepted on Windows as well, so "C:/tmp/" does not get a second
    // separator.
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator());
}

QString withSeparator(const QString &path)
{
    return endsWithSeparator(path) ? path : path + QDir::separator();
}

#ifdef Q_OS_WIN
// The raw command line with the program name (quoted or not) and the blanks
// after it removed.
QString argumentsOf(const QString &line)
{
    qsizetype i = 0;
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        // An opening quote that is never closed makes the whole line the program name and leaves
        // no arguments.
        i = close < 0 ? line.size() : close + 1;
    } else {
        while (i < line.size() && line.at(i) != QLatin1Char(' ') && line.at(i) != QLatin1Char('\t'))
            ++i;
    }
    // For a line such as "C:\my tools\q.exe" in quotes followed by two blanks and a.log, the
    // result is just a.log.
    while (i < line.size() && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
        ++i;
    return line.mid(i);
}
#endif

} // namespace

QString AppDir()
{
    return withSeparator(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

QString TempDirFrom(const QString &tmp, const QString &temp, const QString &systemTemp, const QString &appDir)
{
    // The first candidate that isn't empty wins; whether the directory exists is not checked.
    for (const QString &candidate : {tmp, temp, systemTemp}) {
        if (!candidate.isEmpty())
            return withSeparator(candidate);
    }
    return appDir;
}

QString TempDir(const QString &appDir)
{
#ifdef Q_OS_WIN
    // Left empty here, so with neither variable set the program's own directory is used.
    const QString systemTemp;
#else
    const QString systemTemp = QDir::tempPath();
#endif
    return TempDirFrom(qEnvironmentVariable("TMP"), qEnvironmentVariable("TEMP"), systemTemp, appDir);
}

QString OsName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("WindowsNT");
#else
    return {};
#endif
}

QString ProgramFileName(const QString &base)
{
#ifdef Q_OS_WIN
    return base + QStringLiteral(".exe");
#else
    return base;
#endif
}

QString CommandLineText()
{
    if (!QCoreApplication::instance())
        return {};
#ifdef Q_OS_WIN
    return argumentsOf(QString::fromWCharArray(::GetCommandLineW()));
#else
    // The first argument is the program name. Joining loses the borders of arguments that hold
    // spaces, which is why CommandLineItems takes the list itself.
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
#endif
}

QStringList CommandLineItems()
{
    if (!QCoreApplication::instance())
        return {};
#ifdef Q_OS_WIN
    const QString text = CommandLineText();
    // SplitList would take empty text as a request to read the command line, so the empty case is
    // settled first.
    if (text.isEmpty())
        return {};
    QStringList items;
    SplitList(items, text, kCommandLineSeparators);
    // Removes SplitList's empty item 0, leaving just the names.
    items.removeFirst();
    return items;
#else
    return QCoreApplication::arguments().mid(1);
#endif
}

bool StartDetached(const QString &program)
{
    // The absolute path supplies the working directory, so the new process does not inherit this
    // one's.
    return QProcess::startDetached(program, QStringList(), QFileInfo(program).absolutePath());
}

void EndProcessNow(int status)
{
    std::_Exit(status);
}

std::filesystem::path FileSystemPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    // encodeName gives the bytes Qt itself uses for file names, so both libraries reach the same
    // file.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

bool SyncToDisk(int descriptor)
{
#ifdef Q_OS_WIN
    return _commit(descriptor) == 0;
#else
    return ::fsync(descriptor) == 0;
#endif
}

void SyncDirectory([[maybe_unused]] const QString &directory)
{
#ifndef Q_OS_WIN
    // Syncing a file does not cover its directory entry, so the directory is opened and synced by
    // itself. O_DIRECTORY makes the open fail on anything else, and a failure is passed over
    // silently.
    const int descriptor = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
#endif
}

} // namespace quilvo::platform
