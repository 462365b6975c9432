#pragma once
// The manual dialog's rules: file types, their patterns, the runs to make.
#include "converter/ConvlogCommand.h"
#include "converter/ConversionTypes.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace quilvo {

// The five captions of the file-type list, in ManualFileType order.
QStringList ManualFileTypeCaptions();
// The text between the last "(" of caption and its final character.
QString PatternOfCaption(const QString &caption);
// The pattern of a file-type entry ("in*.log" ... "*.*").
QString ManualPattern(ManualFileType type);
// False for AllFiles: "全て" is then disabled and "個別選択" forced.
bool AllowsAllFiles(ManualFileType type);

enum class ManualScope { Selected, All }; // "個別選択" / "全て"

// The inputs of one manual run in dir: with All one item, dir + separator +
// the pattern (convlog.exe expands it); with Selected each selected file in
// list order. Refusals show ShowMsg style 40 "実行不可" and give nullopt:
// All with AllFiles ("全ﾌｧｲﾙでは処理はできません"), Selected with no file
// ("ﾌｧｲﾙが選択されていません").
std::optional<QStringList> ManualInputs(const QString &dir, ManualScope scope, ManualFileType type,
                                        const QStringList &selectedFiles);

// Converts each input in turn with convType of verType's list into
// convLocate, each run after the previous one ended. Stops after a run whose
// convlog.exe could not be started (reported once). Returns the runs made.
int RunManualConversion(VerType verType, const ConvlogSetup &setup, int convType, const QString &convLocate,
                        const QStringList &inputs);

} // namespace quilvo
