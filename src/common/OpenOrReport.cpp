#include "common/OpenOrReport.h"
#include "common/General.h"

namespace quilvo {

bool OpenOrReport(const ShellOpener &open, const QString &target)
{
    if (open(target))
        return true;
    constexpr int kStopOk = 10;
    ShowMsg(QStringLiteral("ｴﾗｰ"), target + QStringLiteral("\r\nを開けませんでした。開くためのﾌﾟﾛｸﾞﾗﾑが見つかりません。"),
            kStopOk);
    return false;
}

} // namespace quilvo
