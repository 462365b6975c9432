#pragma once
// The check of the settings window's entries, which copies them into the settings.
#include "converter/ConversionTypes.h"
#include "converter/ConverterSettings.h"
#include <QString>

namespace quilvo {

struct IisEnvironment;

// What the settings window shows when ChkConf runs.
struct ConfEntries {
    VerType verType = VerType::Iis3;
    int selectedType = kNoConvType;           // selection of Combo1(verType); -1 none
    LocationChoice logChoice = LocationChoice::Default;    // Option1(0) / Option1(1)
    QString logText;                          // txtLog(0)
    LocationChoice outputChoice = LocationChoice::Default; // Option1(2) / Option1(3)
    QString outputText;                       // txtLog(1)
    Timing timing = Timing::Never;            // Option1(4) / Option1(5)
    QString timeText;                         // txtGo
    LocationChoice exeChoice = LocationChoice::Default;    // Option1(8) / Option1(9)
    QString exeText;                          // txtLog(2)
    bool autoStart = false;                   // Check1
};

// What the window does after a failed check.
enum class ConfFix {
    None,                  // success, or a directory that could not be made (already reported)
    FocusTypeList,         // focus to Combo1(verType)
    SelectLogSpecified,    // select Option1(1)
    SelectOutputSpecified, // select Option1(3)
    SelectExeSpecified,    // select Option1(9)
    FocusExeText,          // focus to txtLog(2)
};

struct ChkConfResult {
    bool ok = false;
    ConfFix fix = ConfFix::None;
};

// frmConv.ChkConf: copies the entries into settings step by step and checks
// them; the first failing step shows its ShowMsg box (style 10) and returns.
// Steps already passed stay in settings (memory only; nothing is stored).
// Specified log and output directories, and the output directory "convlog"
// below the log directory, are created when they can't be written to.
// An unreadable time entry counts as 3:00.
ChkConfResult ChkConf(const ConfEntries &entries, const IisEnvironment &environment, ConverterSettings &settings);

} // namespace quilvo
