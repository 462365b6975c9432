#include "common/SingleInstance.h"

#include <QDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quilvo::platform {
namespace {

// /tmp is shared by all users on Linux; the user id keeps their locks apart.
QString lockFileName(const QString &name)
{
#ifdef Q_OS_UNIX
    return name + QLatin1Char('-') + QString::number(::getuid()) + QStringLiteral(".lock");
#else
    return name + QStringLiteral(".lock");
#endif
}

} // namespace

SingleInstance::SingleInstance(const QString &directory)
    : m_directory(directory.isEmpty() ? QDir::tempPath() : directory)
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire(const QString &name)
{
    m_lock = std::make_unique<QLockFile>(QDir(m_directory).filePath(lockFileName(name)));
    // A running instance's lock never ages into staleness; a dead owner's
    // lock is recognised by its process id and removed by tryLock.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

} // namespace quilvo::platform
