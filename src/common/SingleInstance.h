#pragma once
// One running copy per user: a lock file in a temporary directory.
#include <QLockFile>
#include <QString>
#include <memory>

namespace quilvo::platform {

class SingleInstance {
public:
    // directory: where the lock file lies; empty means the system's temporary directory.
    explicit SingleInstance(const QString &directory = {});
    ~SingleInstance();

    // Takes the lock for name; false when another instance (of this user)
    // holds it. The lock of a process that ended without releasing it does not
    // block. Held until this object is destroyed or acquires another name.
    bool tryAcquire(const QString &name);

private:
    QString m_directory;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace quilvo::platform
