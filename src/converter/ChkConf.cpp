/*
 * Checks the entries in a fixed order: conversion type, log directory, output directory,
 * convlog.exe, and last the timing values, which cannot fail. Later steps build on earlier ones,
 * since the default output directory lies below the log directory just committed. A missing entry
 * or program goes through refuse, which shows a message and names the control to correct; a
 * directory that can't be made returns ConfFix::None.
 */
#include "converter/ChkConf.h"

#include "common/General.h"
#include "converter/ConverterPaths.h"
#include "converter/ConvlogCommand.h"
#include "converter/IisEnvironment.h"
#include "converter/TimeEntry.h"

namespace quilvo {
namespace {

const QString kUnset = QStringLiteral("未設定");

ChkConfResult refuse(const QString &title, const QString &text, ConfFix fix)
{
    ShowMsg(title, text, 10);
    return {false, fix};
}

// A typed directory as it takes effect: trimmed, created when it can't be
// written to; nullopt when that fails (reported).
std::optional<QString> committedDirectory(const QString &typed)
{
    const QString dir = WithoutTrailingSeparator(WithTrailingSeparator(typed.trimmed()));
    if (!EnsureDirectory(dir))
        return std::nullopt;
    return dir;
}

// TakenAsIs stores the default directory without trying to make it, as for IIS's own log
// directory; Made is for the converter's own output directory.
enum class DefaultDirectory { TakenAsIs, Made };

// A location as it takes effect: the typed directory (made when it can't be
// written to), or defaultDir. False when a directory can't be made (reported).
bool commitLocation(LocationChoice chosen, const QString &typed, const QString &defaultDir, DefaultDirectory make,
                    LocationChoice &choice, QString &locate)
{
    // choice and locate are written only once the directory is there, so a failure leaves their
    // former values.
    if (chosen == LocationChoice::Specified) {
        const std::optional<QString> dir = committedDirectory(typed);
        if (!dir)
            return false;
        choice = LocationChoice::Specified;
        locate = *dir;
        return true;
    }
    if (make == DefaultDirectory::Made && !EnsureDirectory(defaultDir))
        return false;
    choice = LocationChoice::Default;
    locate = defaultDir;
    return true;
}

bool blank(const QString &text)
{
    // An entry of blanks alone counts as unset, matching the trimming done before a directory is
    // used.
    return text.trimmed().isEmpty();
}

} // namespace

ChkConfResult ChkConf(const ConfEntries &entries, const IisEnvironment &environment, ConverterSettings &settings)
{
    const bool specifiedLog = entries.logChoice == LocationChoice::Specified;
    const bool specifiedOutput = entries.outputChoice == LocationChoice::Specified;
    const bool specifiedExe = entries.exeChoice == LocationChoice::Specified;

    // The index is checked against the list of the entered version: 6 passes for Iis4 but is
    // refused for Iis3, whose last type is 5.
    if (!FindConversionType(entries.verType, entries.selectedType))
        return refuse(kUnset, QStringLiteral("ｺﾝﾊﾞｰﾄ内容が未設定です。"), ConfFix::FocusTypeList);
    settings.convTyp = entries.selectedType;

    // IIS's log directory can only be chosen when IIS has one.
    if (specifiedLog ? blank(entries.logText) : environment.iisLogDir.isEmpty())
        return refuse(kUnset, QStringLiteral("ﾛｸﾞﾌｧｲﾙの場所が未設定です。"), ConfFix::SelectLogSpecified);
    if (!commitLocation(entries.logChoice, entries.logText, environment.iisLogDir, DefaultDirectory::TakenAsIs,
                        settings.logLocTp, settings.logLocate))
        return {false, ConfFix::None};

    if (specifiedOutput ? blank(entries.outputText) : settings.logLocate.isEmpty())
        return refuse(kUnset, QStringLiteral("ｺﾝﾊﾞｰﾄ出力先が未設定です。"), ConfFix::SelectOutputSpecified);
    // The default is built from settings.logLocate, not from the entries, so it follows a typed
    // log directory too: logs in "weblogs" give "weblogs/convlog".
    if (!commitLocation(entries.outputChoice, entries.outputText, JoinPath(settings.logLocate, QStringLiteral("convlog")),
                        DefaultDirectory::Made, settings.convLocTp, settings.convLocate))
        return {false, ConfFix::None};

    if (specifiedExe ? blank(entries.exeText) : environment.iisInstallDir.isEmpty())
        return refuse(kUnset, QStringLiteral("convlog.exe の場所が未設定です。"), ConfFix::SelectExeSpecified);
    // This directory is never created, unlike the other two, because it has to hold convlog.exe
    // already.
    const QString exeDir =
        specifiedExe ? WithoutTrailingSeparator(WithTrailingSeparator(entries.exeText.trimmed())) : environment.iisInstallDir;
    // The fix depends on the choice: a typed directory gets the focus for correction, while a
    // failed default moves the user to the specified option.
    if (!FileExists(JoinPath(exeDir, kConvlogFileName)))
        return refuse(QStringLiteral("convlog.exe 未検出"), QStringLiteral("convlog.exe が見つかりません。"),
                      specifiedExe ? ConfFix::FocusExeText : ConfFix::SelectExeSpecified);
    // Stored only after the program was found, so a refusal keeps the former location.
    settings.exeLocTp = entries.exeChoice;
    settings.exeLocate = exeDir;

    settings.convTimTp = entries.timing;
    settings.convTime = ParseTimeEntry(entries.timeText).value_or(kDefaultConvTime);
    settings.startTp = entries.autoStart;
    return {true, ConfFix::None};
}

} // namespace quilvo
