#pragma once
// What the machine says about IIS, read once at start-up.
#include <QString>

namespace quilvo {

// Registry key of the IIS parameters, under HKEY_LOCAL_MACHINE.
inline const QString kIisParametersKey = QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters");

// The system as the converter sees it (directories without trailing separator).
struct SystemInfo {
    QString programDir; // the converter's own directory
    QString osTag;      // "9x", "NT" or empty
    int osMajor = 0;
    int osMinor = 0;
    QString winDir;
    QString sysDir;
};

// The environment values; read-only after start-up.
struct IisEnvironment {
    SystemInfo system;
    float iisVersion = 0;  // IIS major version; 0 when the registry holds none
    QString iisInstallDir; // empty when the registry holds none
    QString iisLogDir;     // empty when the registry holds none; may end in W3SVC1
};

// The running system: program directory (QCoreApplication needed), OS version
// and the system directories of the platform layer.
SystemInfo CurrentSystemInfo();

// Reads MajorVersion, InstallPath and LogFileDirectory of kIisParametersKey
// through ReadRegValue. "%SystemRoot%" (exactly this spelling) in the two
// paths becomes system.winDir. With IIS 4 or later the log directory becomes
// its subdirectory W3SVC1 when that exists and can be written.
IisEnvironment ReadIisEnvironment(const SystemInfo &system);

} // namespace quilvo
