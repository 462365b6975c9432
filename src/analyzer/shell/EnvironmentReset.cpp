#include "analyzer/shell/EnvironmentReset.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "common/General.h"
#include "common/Prompt.h"
#include "common/SettingsStore.h"

namespace quilvo {

bool ResetEnvironment(SettingsStore &store, const std::function<void()> &endProcess)
{
    if (ShowMsg(QStringLiteral("環境設定初期化"),
                QStringLiteral("環境設定ﾃﾞｰﾀ（ﾚｼﾞｽﾄﾘ）を削除し、ｱﾌﾟﾘｹｰｼｮﾝを終了します。"), 21) == MsgResult::Cancel)
        return false;
    for (const char *section : settings::kResetSections)
        store.Delete(QLatin1String(section));
    // The process ends without unwinding: what is not on disk now is lost.
    store.Sync();
    endProcess();
    return true;
}

} // namespace quilvo
