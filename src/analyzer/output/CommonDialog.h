#pragma once
// The common dialog a window keeps for its printer and save-file choices,
// shown through the prompt seam. Core: no widgets.
#include "common/Prompt.h"
#include <QString>

namespace quilvo {

enum class CommonDialogKind { Printer, Save };

struct CommonDialog {
    // Save: the proposed file on the way in, the accepted file on the way out.
    QString DialogFileName;
    // Save: description and pattern pairs, every part separated by "|"
    // ("ﾃｷｽﾄ形式 (*.txt)|*.txt|全ての形式 (*.*)|*.*").
    QString DialogFilter;
    // Save: the filter shown first, counted from 1; 0 or less leaves the first.
    int DialogFilterIndex = 0;
    // Printer: the settings the dialog opens with and the user's choice.
    PrinterChoice Printer;
};

// The save dialog's filter list from DialogFilter's pairs: "description
// (pattern)" per pair, the pattern added only when the description lacks it;
// ";" between patterns becomes a blank. A trailing lone part is dropped.
QStringList FileDialogFilters(const QString &dialogFilter);

// Printer: the printer dialog; its choice goes to dialog.Printer. Save: the
// save dialog, repeated while the chosen file exists and the user answers No
// to the overwrite question (Cancel there gives false); the accepted name goes
// to dialog.DialogFileName. True when the user confirmed. Cancelling gives
// false silently; a dialog that fails shows "PRINTERｴﾗｰ" / "SAVEｴﾗｰ" and gives false.
bool ShowCommonDialog(CommonDialogKind kind, CommonDialog &dialog);

} // namespace quilvo
