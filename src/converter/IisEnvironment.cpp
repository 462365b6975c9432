/*
 * Gathers the system's directories and OS version, then reads the IIS values from the registry.
 * ReadIisEnvironment needs a filled SystemInfo, because its winDir replaces the placeholder in the
 * registry paths.
 */
#include "converter/IisEnvironment.h"

#include "common/General.h"
#include "common/Platform.h"
#include "common/RegKeys.h"
#include "common/SystemDirectories.h"
#include "converter/ConverterPaths.h"

namespace quilvo {
namespace {

const QString kSystemRoot = QStringLiteral("%SystemRoot%");
constexpr float kFirstIis4 = 3; // IIS versions above this one

QString iisValue(const QString &name)
{
    return platform::ReadRegValue(platform::RegRoot::LocalMachine, kIisParametersKey, name);
}

} // namespace

SystemInfo CurrentSystemInfo()
{
    const platform::OsVersion os = platform::CurrentOsVersion();
    // The values follow the field order of SystemInfo. Several neighbours share a type, so a swap
    // would compile unnoticed.
    return {WithoutTrailingSeparator(platform::AppDir()), os.tag, os.major, os.minor, platform::WindowsDirectory(),
            platform::SystemDirectory()};
}

IisEnvironment ReadIisEnvironment(const SystemInfo &system)
{
    IisEnvironment environment;
    environment.system = system;
    bool ok = false;
    const float version = iisValue(QStringLiteral("MajorVersion")).toFloat(&ok);
    // A missing or non-numeric version becomes 0, which also keeps the site subdirectory below
    // from being tried.
    environment.iisVersion = ok ? version : 0;
    environment.iisInstallDir = ReplaceAll(iisValue(QStringLiteral("InstallPath")), kSystemRoot, system.winDir);
    environment.iisLogDir = ReplaceAll(iisValue(QStringLiteral("LogFileDirectory")), kSystemRoot, system.winDir);
    // IIS 4 and later log each web site in its own subdirectory; the first site's is used.
    const QString firstSite = JoinPath(environment.iisLogDir, QStringLiteral("W3SVC1"));
    // When the probe fails, the directory from the registry stays in effect.
    if (environment.iisVersion > kFirstIis4 && DirWritable(WithTrailingSeparator(firstSite)))
        environment.iisLogDir = firstSite;
    return environment;
}

} // namespace quilvo
