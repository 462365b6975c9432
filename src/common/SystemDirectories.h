#pragma once
// Where the system lies and which system it is, as the converter reports it.
#include <QString>

namespace quilvo::platform {

struct OsVersion {
    QString tag;   // "NT" on Windows (every Windows Qt 6 runs on is NT); empty elsewhere
    int major = 0; // Windows: the system's version; elsewhere the kernel's
    int minor = 0;
};

OsVersion CurrentOsVersion();
// The Windows directory and the system directory, without a trailing
// separator. Not Windows: "/usr" and "/usr/bin", the system's program tree.
QString WindowsDirectory();
QString SystemDirectory();

} // namespace quilvo::platform
