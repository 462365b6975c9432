#include "analyzer/shell/HelpGuide.h"
#include "common/General.h"
#include "common/Prompt.h"

namespace quilvo {

void OpenGuide(const QString &appDir, const QString &downloadAddress, const ShellOpener &open)
{
    const QString guide = appDir + kGuideFileName;
    if (FileExists(guide)) {
        open(guide);
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    const QString question = QStringLiteral("ﾍﾙﾌﾟﾌｧｲﾙ（") + kGuideFileName + QStringLiteral("）が見つかりません。") +
                             crlf + crlf + downloadAddress + QStringLiteral(" からﾀﾞｳﾝﾛｰﾄﾞできます。接続しますか？");
    if (ShowMsg(QStringLiteral("ｴﾗｰ"), question, 24) == MsgResult::Yes)
        open(downloadAddress);
}

} // namespace quilvo
