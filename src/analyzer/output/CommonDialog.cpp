/*
 * Shows the printer or save dialog through prompt() and copies the answer into the caller's
 * CommonDialog only when the user accepted it. After a cancel or a reported failure the former
 * printer or file name is therefore still there. The save path also asks before a file is
 * overwritten and may go round several times.
 */
#include "analyzer/output/CommonDialog.h"
#include "common/General.h"
#include <QFileInfo>

namespace quilvo {
namespace {

const QString kSaveTitle = QStringLiteral("名前を付けて保存");

bool ShowPrinterDialog(CommonDialog &dialog)
{
    const PrinterAnswer answer = prompt().choosePrinter(dialog.Printer);
    switch (answer.outcome) {
    case PrinterOutcome::Cancelled:
        return false;
    case PrinterOutcome::Chosen:
        dialog.Printer = answer.choice;
        return true;
    case PrinterOutcome::Failed:
        ShowMsg(QStringLiteral("PRINTERｴﾗｰ"),
                answer.errorText + QStringLiteral("(ｴﾗｰｺｰﾄﾞ") + QString::number(answer.errorNumber) + QLatin1Char(')'),
                10);
        return false;
    }
    return false;
}

OpenFileRequest SaveRequest(const CommonDialog &dialog)
{
    OpenFileRequest request;
    request.title = kSaveTitle;
    if (!dialog.DialogFileName.isEmpty()) {
        request.directory = PathPart(dialog.DialogFileName, PathMode::Directory);
        request.initialName = PathPart(dialog.DialogFileName, PathMode::FileName);
    }
    if (!dialog.DialogFilter.isEmpty())
        request.filters = FileDialogFilters(dialog.DialogFilter);
    // Counted from 1 in the dialog's field and from 0 in the request: 2 becomes 1.
    if (dialog.DialogFilterIndex > 0)
        request.selectedFilter = dialog.DialogFilterIndex - 1;
    return request;
}

bool ShowSaveDialog(CommonDialog &dialog)
{
    // Built once, so after a No the dialog opens again with the first proposal, not with the
    // refused name.
    const OpenFileRequest request = SaveRequest(dialog);
    for (;;) {
        const QString chosen = prompt().saveFile(request);
        if (chosen.isEmpty())
            return false;
        if (QFileInfo::exists(chosen)) {
            const int answer =
                ShowMsg(QStringLiteral("ﾌｧｲﾙ確認"), chosen + QStringLiteral("\r\nを上書きしますか？"), 23);
            if (answer == No)
                continue;
            // No has gone back to the dialog above; an answer that is neither No nor Yes ends the
            // whole save.
            if (answer != Yes)
                return false;
        }
        dialog.DialogFileName = chosen;
        return true;
    }
}

} // namespace

QStringList FileDialogFilters(const QString &dialogFilter)
{
    const QStringList parts = dialogFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps over pairs: "Text|*.txt;*.log" gives "Text (*.txt *.log)". An empty string splits into
    // one part and gives no filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts.at(i);
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString inParentheses = QLatin1Char('(') + patterns + QLatin1Char(')');
        filters.append(description.contains(inParentheses) ? description
                                                           : description + QLatin1Char(' ') + inParentheses);
    }
    return filters;
}

bool ShowCommonDialog(CommonDialogKind kind, CommonDialog &dialog)
{
    switch (kind) {
    case CommonDialogKind::Printer:
        return ShowPrinterDialog(dialog);
    case CommonDialogKind::Save:
        return ShowSaveDialog(dialog);
    }
    return false;
}

} // namespace quilvo
