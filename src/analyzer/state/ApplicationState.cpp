#include "analyzer/state/ApplicationState.h"
#include "common/DefaultFolder.h"
#include "common/Platform.h"

namespace quilvo {

ApplicationState MakeApplicationState(const QString &appDir, const QString &tempDir, const QString &osName,
                                      const QString &defaultDir)
{
    ApplicationState state;
    state.OsName = osName;
    state.AppDir = appDir;
    state.DefaultDir = defaultDir.isEmpty() ? appDir : defaultDir;
    state.SaveFileName = state.DefaultDir + QLatin1String(kDefaultSaveName);
    state.TempDir = tempDir;
    state.DbName = tempDir + QLatin1String(kWorkingDbName);
    state.ConnectText.clear();
    return state;
}

ApplicationState StartApplicationState()
{
    const QString appDir = platform::AppDir();
    return MakeApplicationState(appDir, platform::TempDir(appDir), platform::OsName(), platform::DefaultFolder(appDir));
}

} // namespace quilvo
