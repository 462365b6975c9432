/*
 * Turns the choices of the manual dialog into inputs and converts them one after another.
 * ManualInputs either refuses with a message or returns full paths, which RunManualConversion
 * passes on one per run. The patterns are cut out of the displayed captions, so both come from a
 * single list.
 */
#include "converter/ManualConversion.h"

#include "common/General.h"
#include "converter/ConverterPaths.h"

namespace quilvo {
namespace {

const QString kRefused = QStringLiteral("実行不可");

} // namespace

QStringList ManualFileTypeCaptions()
{
    // ManualPattern uses the enum's number as index here, so the order must match ManualFileType.
    // The text in the last parentheses is the working pattern and not just a label.
    return {QStringLiteral("IISﾛｸﾞ(ｽﾀﾝﾀﾞｰﾄﾞ)形式 (in*.log)"), QStringLiteral("NASC形式 (nc*.log)"),
            QStringLiteral("拡張形式 (ex*.log)"), QStringLiteral("全Logﾌｧｲﾙ (*.log)"), QStringLiteral("全ﾌｧｲﾙ (*.*)")};
}

QString PatternOfCaption(const QString &caption)
{
    const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
    // A caption without "(" or with nothing after it has no pattern. "NASC形式 (nc*.log)" gives
    // "nc*.log".
    if (open < 0 || caption.size() - open < 2)
        return {};
    return caption.mid(open + 1, caption.size() - open - 2);
}

QString ManualPattern(ManualFileType type)
{
    return PatternOfCaption(ManualFileTypeCaptions().value(int(type)));
}

bool AllowsAllFiles(ManualFileType type)
{
    return type != ManualFileType::AllFiles;
}

std::optional<QStringList> ManualInputs(const QString &dir, ManualScope scope, ManualFileType type,
                                        const QStringList &selectedFiles)
{
    const QString prefix = WithTrailingSeparator(dir);
    if (scope == ManualScope::All) {
        if (!AllowsAllFiles(type)) {
            ShowMsg(kRefused, QStringLiteral("全ﾌｧｲﾙでは処理はできません"), 40);
            return std::nullopt;
        }
        // The wildcard stays in the single input, so the whole directory is one run.
        return QStringList{prefix + ManualPattern(type)};
    }
    if (selectedFiles.isEmpty()) {
        ShowMsg(kRefused, QStringLiteral("ﾌｧｲﾙが選択されていません"), 40);
        return std::nullopt;
    }
    QStringList inputs;
    for (const QString &name : selectedFiles)
        inputs << prefix + name;
    return inputs;
}

int RunManualConversion(VerType verType, const ConvlogSetup &setup, int convType, const QString &convLocate,
                        const QStringList &inputs)
{
    int runs = 0;
    for (const QString &input : inputs) {
        const ShellOutcome outcome = RunConvlog(verType, setup, convType, convLocate, input);
        // Counted before the outcome is tested: with three inputs and a first run that can't
        // start, the result is 1.
        ++runs;
        // The rest would fail alike (convlog.exe missing) or the program is ending.
        if (outcome == ShellOutcome::NotStarted || outcome == ShellOutcome::Interrupted)
            break;
    }
    return runs;
}

} // namespace quilvo
