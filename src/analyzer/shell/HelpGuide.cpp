#include "analyzer/shell/HelpGuide.h"
#include "common/General.h"
#include "common/OpenOrReport.h"
#include "common/Prompt.h"
#include <QDir>

namespace quilvo {

QString FindGuide(const QString &appDir)
{
    // The macro is a string literal joined to "/" at compile time. appDir must end in a separator,
    // and the file beside the program wins over this one.
    const QString installed = appDir + QStringLiteral(QUILVO_GUIDE_FROM_PROGRAM "/") + kGuideFileName;
    for (const QString &candidate : {appDir + kGuideFileName, QDir::cleanPath(installed)}) {
        if (FileExists(candidate))
            return candidate;
    }
    return {};
}

void OpenGuide(const QString &appDir, const QString &downloadAddress, const ShellOpener &open)
{
    const QString guide = FindGuide(appDir);
    if (!guide.isEmpty()) {
        OpenOrReport(open, guide);
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    const QString question = QStringLiteral("ﾍﾙﾌﾟﾌｧｲﾙ（") + kGuideFileName + QStringLiteral("）が見つかりません。") +
                             crlf + crlf + downloadAddress + QStringLiteral(" からﾀﾞｳﾝﾛｰﾄﾞできます。接続しますか？");
    if (ShowMsg(QStringLiteral("ｴﾗｰ"), question, 24) == MsgResult::Yes)
        OpenOrReport(open, downloadAddress);
}

} // namespace quilvo
