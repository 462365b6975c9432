/*
 * Assembles the start-up state and joins file names to directories by plain concatenation:
 * "C:/work" without its trailing separator would give "C:/worklogN.mdb". StartApplicationState
 * gathers the platform's values and hands them to MakeApplicationState, which works on its
 * arguments alone.
 */
#include "analyzer/state/ApplicationState.h"
#include "common/DefaultFolder.h"
#include "common/Platform.h"

namespace quilvo {

ApplicationState MakeApplicationState(const QString &appDir, const QString &tempDir, const QString &osName,
                                      const QString &workDir, const QString &defaultDir)
{
    ApplicationState state;
    state.OsName = osName;
    state.AppDir = appDir;
    state.DefaultDir = defaultDir.isEmpty() ? appDir : defaultDir;
    state.SaveFileName = state.DefaultDir + QLatin1String(kDefaultSaveName);
    state.TempDir = tempDir;
    state.WorkDir = workDir.isEmpty() ? tempDir : workDir;
    // WorkingFilePath reads state.WorkDir, so that must be set first. DataState is still Nothing:
    // DbName is a path here, not a sign of loaded data.
    state.DbName = WorkingFilePath(state);
    state.ConnectText.clear();
    return state;
}

ApplicationState StartApplicationState(const QString &workDir)
{
    const QString appDir = platform::AppDir();
    return MakeApplicationState(appDir, platform::TempDir(appDir), platform::OsName(), workDir,
                                platform::DefaultFolder(appDir));
}

QString WorkingFilePath(const ApplicationState &state)
{
    return state.WorkDir + QLatin1String(kWorkingDbName);
}

QString MergingFilePath(const ApplicationState &state)
{
    return state.WorkDir + QLatin1String(kMergingDbName);
}

} // namespace quilvo
