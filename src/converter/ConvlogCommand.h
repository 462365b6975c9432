#pragma once
// convlog.exe command lines and the runs that wait for them.
#include "common/ShellWait.h"
#include "converter/ConversionTypes.h"
#include <QString>

namespace quilvo {

// File name of IIS's conversion tool, on every platform (a stand-in on Linux
// carries the same name).
inline const QString kConvlogFileName = QStringLiteral("convlog.exe");

// What every run needs besides its type and files.
struct ConvlogSetup {
    QString exeLocate;     // directory of convlog.exe, without trailing separator (native)
    QString utcOffsetText; // "+0900": SetUtcOffset() at start-up
};

// The Windows command line, always with "\" before convlog.exe:
// exeLocate + "\convlog.exe" + switches + "-o " + outputDir + " " + input,
// outputDir and input each in double quotes when they contain a blank; the
// program path is not quoted. Empty when convType is not in the list.
QString ConvlogCommandText(VerType verType, int convType, const QString &exeLocate, const QString &outputDir,
                           const QString &input, const QString &utcOffsetText);

// The run for this platform: program exeLocate + native separator +
// convlog.exe; arguments the switches' words, "-o", outputDir, input (no
// quotes: each path is one argument); nativeArguments the Windows text after
// the program path. An empty program when convType is not in the list.
ProcessCommand ConvlogCommand(VerType verType, int convType, const ConvlogSetup &setup, const QString &outputDir,
                              const QString &input);

// One conversion with the list of verType; waits for convlog.exe to end.
// An invalid convType runs nothing and gives NotStarted. When convlog.exe
// cannot be started, ShowMsg style 30 "convlog.exe 起動ｴﾗｰ" names the program.
ShellOutcome RunConvlog(VerType verType, const ConvlogSetup &setup, int convType, const QString &outputDir,
                        const QString &input);
// RunConvlog with the IIS3 list and with the IIS4 list.
ShellOutcome RunConvlogIis3(const ConvlogSetup &setup, int convType, const QString &outputDir, const QString &input);
ShellOutcome RunConvlogIis4(const ConvlogSetup &setup, int convType, const QString &outputDir, const QString &input);

} // namespace quilvo
