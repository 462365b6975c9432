/*
 * Shows the shared notice that new settings apply from the next call.
 */
#include "analyzer/options/OptionsConfirmation.h"
#include "common/General.h"
#include <QString>

namespace quilvo {

void ConfirmOptionsSaved()
{
    ShowMsg(QStringLiteral("更新完了"), QStringLiteral("新しい設定は、次回呼出から有効です。"), 40);
}

} // namespace quilvo
