/*
 * Builds the state the program starts with, joining fixed file names onto the directories that the
 * platform functions or the caller supply.
 */
#include "analyzer/state/ApplicationState.h"
#include "common/Platform.h"

namespace quilvo {

ApplicationState MakeApplicationState(const QString &appDir, const QString &tempDir, const QString &osName)
{
    ApplicationState state;
    state.OsName = osName;
    state.AppDir = appDir;
    state.SaveFileName = appDir + QLatin1String(kDefaultSaveName);
    state.TempDir = tempDir;
    state.DbName = tempDir + QLatin1String(kWorkingDbName);
    state.ConnectText.clear();
    return state;
}

ApplicationState StartApplicationState()
{
    const QString appDir = platform::AppDir();
    // TempDir takes appDir as input, so appDir is fetched first.
    return MakeApplicationState(appDir, platform::TempDir(appDir), platform::OsName());
}

} // namespace quilvo
