#include "common/FileIdentity.h"
#include <QFile>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace quilvo {

std::optional<FileIdentity> FileIdentityOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
#else
    // SQLite opens a file without FILE_SHARE_DELETE: it cannot be renamed over while open.
    if (!QFile::exists(path))
        return std::nullopt;
    return FileIdentity{};
#endif
}

} // namespace quilvo
