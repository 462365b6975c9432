#pragma once
// Whether unattended conversion is possible, and which command family applies.
#include "converter/ConversionTypes.h"
#include "converter/IisEnvironment.h"
#include <QString>

namespace quilvo {

struct ConverterSettings;

enum class EnvState { Ok, NoIis, NoLogSetting, NoConvlog };

struct EnvironmentCheckResult {
    EnvState state = EnvState::NoIis;
    float convlogVersion = 0; // 0 in every state but Ok, and when unreadable
    VerType verType = VerType::Iis3;
};

// The colour the window gives the report label.
enum class ReportColour { Blue, Red };

struct EnvironmentReport {
    QString text;        // lines joined by CR LF
    ReportColour colour;
    bool warningBox;     // show text in a "環境警告" box (style 40) before the label
};

// frmConv.Verchk: the leading major.minor number of the file's version, 0 when
// it cannot be read. Shows nothing.
float Verchk(const QString &fileName);

// Step 1: under IIS 4 or later without convlog.exe in the IIS program
// directory, the convlog location becomes the system directory
// (exeloctp 1, exelocate sysDir), whatever was stored.
void ApplyDefaultConvlogLocation(const IisEnvironment &environment, ConverterSettings &settings);
// Step 2: the state (NoIis, NoLogSetting, NoConvlog, Ok, tested in this
// order); with Ok the convlog version and VerType (Iis4 when the version is
// above 4, or is 0 under IIS 4 or later).
EnvironmentCheckResult EvaluateEnvironment(const IisEnvironment &environment, const ConverterSettings &settings);
// Step 3's texts: with Ok the blue VersionLine, no box; otherwise the state's
// lines in red, with the box.
EnvironmentReport ReportFor(const IisEnvironment &environment, const EnvironmentCheckResult &result);
// "ﾊﾞｰｼﾞｮﾝ情報 ： IIS Ver.5 / convlog.exe Ver.4.2" (shortest decimal forms).
QString VersionLine(float iisVersion, float convlogVersion);
// Shows ReportFor's box when it has one ("環境警告", ShowMsg style 40) and
// returns the report for the label.
EnvironmentReport ShowEnvironmentReport(const IisEnvironment &environment, const EnvironmentCheckResult &result);

} // namespace quilvo
