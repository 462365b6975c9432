/*
 * Picks the password's source on each call: a named file goes through the platform's
 * ReadPrivateFile, and without a name the environment is read. Both versions of ReadPrivateFile
 * refuse anything but a regular file closed to group and others before they read its bytes, then
 * hand those to WithoutLineEnd. A refusal is a StepError worded by Refusal from the path and a
 * reason.
 */
#include "analyzer/store/ClickHousePassword.h"
#include "common/ErrorReport.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quilvo {

namespace {

QString Refusal(const QString &path, const QString &reason)
{
    return QStringLiteral("the password file %1 %2").arg(path, reason);
}

QString WithoutLineEnd(QByteArray bytes)
{
    // The order matters: dropping the line feed first uncovers the carriage return of a CRLF end.
    // Of "abc\n\n" one line feed stays, and spaces are kept as part of the password.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

#ifdef Q_OS_UNIX
// Reads the file through the descriptor whose mode was checked, so that the
// checked file is the one read.
QString ReadPrivateFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the S_ISREG test below
    // then refuses it.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw StepError(
            Refusal(path, QStringLiteral("cannot be opened: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
    QFile file;
    // Once this succeeds the QFile owns the descriptor and closes it on every throw below.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw StepError(Refusal(path, QStringLiteral("cannot be read")));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw StepError(Refusal(path, QStringLiteral("is not a regular file")));
    // Mode 0640 & 077 leaves 040 and is refused; 0600 and 0400 leave 0.
    if ((status.st_mode & 077) != 0)
        throw StepError(Refusal(path, QStringLiteral("may be read or written by others (chmod 600 it)")));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StepError(Refusal(path, QStringLiteral("cannot be read")));
    return WithoutLineEnd(bytes);
}
#else
QString ReadPrivateFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw StepError(Refusal(path, QStringLiteral("is not a regular file")));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (info.permissions() & others)
        throw StepError(Refusal(path, QStringLiteral("may be read or written by others")));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StepError(Refusal(path, QStringLiteral("cannot be read")));
    return WithoutLineEnd(file.readAll());
}
#endif

} // namespace

QString ReadClickHousePassword(const QString &passwordFile)
{
    // A named file that is refused throws; the environment is not tried in its place.
    if (!passwordFile.isEmpty())
        return ReadPrivateFile(passwordFile);
    return qEnvironmentVariable(kClickHousePasswordVariable);
}

} // namespace quilvo
