/*
 * Adds up the new lines of the planned logs and sorts their paths by decision into skipped and
 * read anew, then builds one message from the count and whichever lists are not empty.
 */
#include "analyzer/import/AppendSummary.h"
#include "analyzer/import/ImportTexts.h"

namespace quilvo {

QString AppendSummaryText(const AppendResult &result)
{
    const QString crlf = QStringLiteral("\r\n");
    qint64 lines = 0;
    QStringList skipped;
    QStringList anew;
    for (const AppendedLog &log : result.logs) {
        lines += log.newLines;
        // First and Grown logs go into neither list: they show only in the line count.
        if (log.plan.decision == LogDecision::Unchanged)
            skipped.append(log.path);
        else if (log.plan.decision == LogDecision::Rotated || log.plan.decision == LogDecision::Shrank ||
                 log.plan.decision == LogDecision::Rewritten)
            anew.append(log.path);
    }
    QString text = QStringLiteral("新しい行 %1行を追加しました。").arg(CountText(lines));
    if (!skipped.isEmpty())
        text += crlf + crlf + QStringLiteral("以下のﾌｧｲﾙは読込済のためｽｷｯﾌﾟしました。") + crlf + skipped.join(crlf);
    if (!anew.isEmpty())
        text += crlf + crlf +
                QStringLiteral("以下のﾌｧｲﾙは前回の読込後に内容が変わったため、新しいﾌｧｲﾙとして読込みました。") + crlf +
                anew.join(crlf);
    return text;
}

} // namespace quilvo
