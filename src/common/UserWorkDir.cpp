#include "common/UserWorkDir.h"
#include "common/ErrorReport.h"

#include <QDir>
#include <QFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quilvo::platform {

#ifdef Q_OS_WIN

QString UserWorkDirIn(const QString &tempDir)
{
    return tempDir;
}

#else

namespace {

[[noreturn]] void Refuse(const QString &path, const QString &reason, int number = file_error::kAccessDenied)
{
    throw StepError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason), number);
}

QString SystemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

// The temporary directory is shared by every user: the folder is opened
// without following links and checked on the open descriptor, so nobody can
// swap something else in between the check and its use. The runtime
// directory ($XDG_RUNTIME_DIR) is not used: it is a small memory file system,
// and the working files hold hundreds of megabytes.
QString UserWorkDirIn(const QString &tempDir)
{
    const uid_t user = ::getuid();
    const QString path = QDir(tempDir).filePath(QStringLiteral("quilvo-%1").arg(user));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        Refuse(path, SystemText(errno), errno == ENOENT || errno == ENOTDIR ? file_error::kPathNotFound
                                                                            : file_error::kAccessDenied);
    const int folder = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        Refuse(path, QStringLiteral("not a folder of its own (%1)").arg(SystemText(errno)));
    struct stat status {};
    const bool statted = ::fstat(folder, &status) == 0;
    const int statError = errno;
    if (statted && status.st_uid == user && (status.st_mode & 07777) != 0700 && ::fchmod(folder, 0700) != 0) {
        const int chmodError = errno;
        ::close(folder);
        Refuse(path, QStringLiteral("cannot limit it to its owner (%1)").arg(SystemText(chmodError)));
    }
    ::close(folder);
    if (!statted)
        Refuse(path, SystemText(statError));
    if (status.st_uid != user)
        Refuse(path, QStringLiteral("belongs to another user (uid %1)").arg(status.st_uid));
    return path + QLatin1Char('/');
}

#endif

} // namespace quilvo::platform
