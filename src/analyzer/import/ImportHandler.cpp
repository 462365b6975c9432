/*
 * Answers for an import whose handler overrides nothing: progress passes unseen and never asks to
 * cancel, while confirmations, unreadable files and failures go to the user as prompts whose
 * replies decide how the import goes on.
 */
#include "analyzer/import/ImportHandler.h"
#include "common/ErrorReport.h"
#include "common/Prompt.h"

namespace quilvo {

namespace {
constexpr int kQuestionYesNo = 24;
}

ProgressReply ImportHandler::report(int, int, const QString &, qint64, qint64, qint64)
{
    return ProgressReply::Continue;
}

void ImportHandler::buildingIndexes() {}

bool ImportHandler::confirmCancel()
{
    return ShowMsg(QStringLiteral("読込中止"), QStringLiteral("Log読込を中止しますか？"), kQuestionYesNo) == Yes;
}

FileCheckResult ImportHandler::notNcsa(const QString &path, LogFileKind kind)
{
    const LogFileQuestion question = NotNcsaQuestion(path, kind);
    // Yes gives up the whole import; any other reply leaves out just this file.
    return ShowMsg(question.title, question.text, kQuestionYesNo) == Yes ? FileCheckResult::Cancel
                                                                         : FileCheckResult::Skip;
}

ErrorAction ImportHandler::failed(const ImportFailure &failure)
{
    // A malformed line has no error number: it is named as what it is.
    const QString text = failure.step == ImportStep::ParseLine
                             ? QStringLiteral("ﾛｸﾞの形式に合わない行です。\n(") + failure.description + QLatin1Char(')')
                             : ErrorReportText(failure.description, failure.number);
    // Line number 0 marks a failure tied to no line, so the text goes out without a place;
    // otherwise it reads like "a.log:12: text".
    if (failure.lineNumber == 0)
        return ReportError(text);
    return ReportError(QStringLiteral("%1:%2: %3").arg(failure.path).arg(failure.lineNumber).arg(text));
}

} // namespace quilvo
