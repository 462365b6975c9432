/*
 * Reports the system's version and its main directories, with one implementation for Windows and
 * one for other systems. The Windows functions ask the system and tidy the path, while the others
 * parse the kernel version and return fixed paths.
 */
#include "common/SystemDirectories.h"

#include <QOperatingSystemVersion>
#include <QRegularExpression>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace quilvo::platform {

#ifdef Q_OS_WIN

namespace {
QString withoutTrailingBackslash(QString dir)
{
    // A directory at a drive root ends in a backslash, so "C:\" becomes "C:".
    if (dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    return dir;
}
} // namespace

OsVersion CurrentOsVersion()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    return {QStringLiteral("NT"), current.majorVersion(), current.minorVersion()};
}

QString WindowsDirectory()
{
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT length = ::GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    // When the buffer is too small the call returns the size it needs, which exceeds MAX_PATH;
    // that case and a failure, reported as 0, both give an empty path.
    return withoutTrailingBackslash(QString::fromWCharArray(buffer, length <= MAX_PATH ? int(length) : 0));
}

QString SystemDirectory()
{
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH + 1);
    return withoutTrailingBackslash(QString::fromWCharArray(buffer, length <= MAX_PATH ? int(length) : 0));
}

#else

OsVersion CurrentOsVersion()
{
    // "6.1.0-18-amd64": the kernel's major and minor numbers.
    static const QRegularExpression leading(QStringLiteral("^(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch match = leading.match(QSysInfo::kernelVersion());
    // An unreadable kernel version gives an empty tag and version 0.0.
    if (!match.hasMatch())
        return {};
    return {QString(), match.captured(1).toInt(), match.captured(2).toInt()};
}

QString WindowsDirectory()
{
    return QStringLiteral("/usr");
}

QString SystemDirectory()
{
    return QStringLiteral("/usr/bin");
}

#endif

} // namespace quilvo::platform
