/*
 * Judges from the IIS values and the settings whether conversion can run, and words the result for
 * the user. ApplyDefaultConvlogLocation may change the settings, so it has to come before
 * EvaluateEnvironment, which reads the location from them. EvaluateEnvironment stops at the first
 * obstacle, and only a found convlog.exe gets its version read and a command family chosen. The
 * result then goes to ReportFor, which picks text, colour and box.
 */
#include "converter/EnvironmentCheck.h"

#include "common/General.h"
#include "converter/ConverterPaths.h"
#include "converter/ConverterSettings.h"
#include "converter/ConvlogCommand.h"
#include "converter/PeFileVersion.h"

namespace quilvo {
namespace {

constexpr float kLastIis3 = 3;    // IIS versions above it use the IIS4 rules
// The comparison is strict: 4 itself stays with the IIS3 command lines, 4.2 takes the IIS4 ones.
constexpr float kLastIis3Tool = 4; // convlog versions above it take the IIS4 command lines

QString stateText(EnvState state)
{
    switch (state) {
    case EnvState::NoIis:
        return QStringLiteral("このPCにはIIS(PWS)がｲﾝｽﾄｰﾙされていません。\r\n"
                              "ﾌﾟﾛｸﾞﾗﾑを常駐させての自動処理はできません。\r\n"
                              "IIS(PWS)ｲﾝｽﾄｰﾙﾏｼﾝにｲﾝｽﾄｰﾙし直して下さい。");
    case EnvState::NoLogSetting:
        return QStringLiteral("このPCにはIIS(PWS)のﾛｸﾞ設定がありません。\r\n"
                              "ﾌﾟﾛｸﾞﾗﾑを常駐させての自動処理はできません。\r\n"
                              "IIS(PWS)のﾛｸﾞ設定を行って下さい。");
    case EnvState::NoConvlog:
        return QStringLiteral("このPCには convlog.exe が見つかりません\r\n正しい場所を指定して下さい。");
    case EnvState::Ok:
        // ReportFor handles Ok before it asks for a state text, so this case has none.
        break;
    }
    return {};
}

// The shortest decimal form: 5, 4.2.
QString shortest(float value)
{
    // Six digits hide the float's rounding error: 4.2 widened to double is about 4.1999998 and
    // still prints as 4.2.
    return QString::number(double(value), 'g', 6);
}

} // namespace

float Verchk(const QString &fileName)
{
    const std::optional<FileVersion> version = ReadPeFileVersion(fileName);
    // 0 stands for an unreadable version, and EvaluateEnvironment then falls back on the IIS
    // version.
    return version ? VersionNumber(*version) : 0;
}

void ApplyDefaultConvlogLocation(const IisEnvironment &environment, ConverterSettings &settings)
{
    if (environment.iisVersion > kLastIis3 && !FileExists(JoinPath(environment.iisInstallDir, kConvlogFileName))) {
        settings.exeLocTp = LocationChoice::Specified;
        settings.exeLocate = environment.system.sysDir;
    }
}

EnvironmentCheckResult EvaluateEnvironment(const IisEnvironment &environment, const ConverterSettings &settings)
{
    EnvironmentCheckResult result;
    if (environment.iisInstallDir.isEmpty()) {
        result.state = EnvState::NoIis;
        return result;
    }
    // A specified, non-empty log directory makes up for a missing one in the registry; a stored
    // directory under the default choice does not.
    if (environment.iisLogDir.isEmpty() &&
        (settings.logLocTp == LocationChoice::Default || settings.logLocate.isEmpty())) {
        result.state = EnvState::NoLogSetting;
        return result;
    }
    // With the default choice exeLocate is ignored, even when it holds a path.
    const QString directory =
        settings.exeLocTp == LocationChoice::Specified ? settings.exeLocate : environment.iisInstallDir;
    const QString convlog = JoinPath(directory, kConvlogFileName);
    if (!FileExists(convlog)) {
        result.state = EnvState::NoConvlog;
        return result;
    }
    result.state = EnvState::Ok;
    result.convlogVersion = Verchk(convlog);
    // Version 4.2 gives Iis4 under any IIS. Version 0 gives Iis4 under IIS 5 and Iis3 under IIS 3,
    // and version 4 gives Iis3 even under IIS 5.
    const bool iis4 = result.convlogVersion > kLastIis3Tool ||
                      (result.convlogVersion == 0 && environment.iisVersion > kLastIis3);
    result.verType = iis4 ? VerType::Iis4 : VerType::Iis3;
    return result;
}

QString VersionLine(float iisVersion, float convlogVersion)
{
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報 ： IIS Ver.") + shortest(iisVersion) + QStringLiteral(" / convlog.exe Ver.") +
           shortest(convlogVersion);
}

EnvironmentReport ReportFor(const IisEnvironment &environment, const EnvironmentCheckResult &result)
{
    if (result.state == EnvState::Ok)
        return {VersionLine(environment.iisVersion, result.convlogVersion), ReportColour::Blue, false};
    return {stateText(result.state), ReportColour::Red, true};
}

EnvironmentReport ShowEnvironmentReport(const IisEnvironment &environment, const EnvironmentCheckResult &result)
{
    const EnvironmentReport report = ReportFor(environment, result);
    if (report.warningBox)
        ShowMsg(QStringLiteral("環境警告"), report.text, 40);
    return report;
}

} // namespace quilvo
