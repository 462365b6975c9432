/*
 * Answers the merge's callbacks with PrgFrm and message boxes. Progress goes to the dialog, and
 * the user's answers go back as return values that steer the merge.
 */
#include "analyzer/dbfiles/ProgressMergeHandler.h"
#include "analyzer/import/PrgFrm.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include "common/Prompt.h"

namespace quilvo {
namespace {
constexpr int kQuestionYesNo = 24;
} // namespace

ProgressMergeHandler::ProgressMergeHandler(PrgFrm &dialog, bool &readCancel) : m_link(dialog, readCancel) {}

bool ProgressMergeHandler::report(int counter, int total, const QString &path, bool merged)
{
    if (merged)
        m_link.dialog().ShowFilesDone(counter);
    else
        m_link.dialog().StartMergeFile(counter, total, path);
    // Events run before the flag is read, so a click on 中止 handled here counts in this same call.
    m_link.RunEvents();
    return m_link.CancelRequested();
}

bool ProgressMergeHandler::confirmCancel()
{
    return m_link.CancelAnswered(
        ShowMsg(QStringLiteral("読込中止"), QStringLiteral("mdb読込を中止しますか？"), kQuestionYesNo) == Yes);
}

bool ProgressMergeHandler::refused(const QString &path, MdbKind kind)
{
    const QString question =
        MdbRefusalText(path, kind) +
        QStringLiteral("\r\n処理を中断する場合は「はい」、継続する場合は「いいえ」を選択してください。");
    // The text offers はい for stopping, so true ends the merge and false lets it go on.
    return ShowMsg(MdbRefusalTitle(kind), question, kQuestionYesNo) == Yes;
}

ErrorAction ProgressMergeHandler::failed(const MergeFailure &failure)
{
    return ReportError(ErrorReportText(failure.description, failure.number));
}

} // namespace quilvo
