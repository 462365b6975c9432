/*
 * Builds the convlog.exe call and runs it. The switches for the chosen type come first; when there
 * are none, an empty result travels up and RunConvlog starts nothing. Otherwise ConvlogCommand
 * fills two forms of the same arguments, a word list and one quoted text, and ShellWait receives
 * both. The IIS3 and IIS4 runs differ only in the list of types they select.
 */
#include "converter/ConvlogCommand.h"

#include "common/General.h"
#include "converter/ConverterPaths.h"

#include <QDir>

namespace quilvo {
namespace {

QString quotedWhenBlank(const QString &path)
{
    return path.contains(QLatin1Char(' ')) ? QLatin1Char('"') + path + QLatin1Char('"') : path;
}

// Switches + "-o " + output + " " + input: the command line after the program path.
QString argumentText(const QString &switches, const QString &outputDir, const QString &input)
{
    // No blank is put between switches and "-o", so the switches text has to end with its own.
    return switches + QStringLiteral("-o ") + quotedWhenBlank(outputDir) + QLatin1Char(' ') + quotedWhenBlank(input);
}

} // namespace

QString ConvlogCommandText(VerType verType, int convType, const QString &exeLocate, const QString &outputDir,
                           const QString &input, const QString &utcOffsetText)
{
    const QString switches = ConversionSwitches(verType, convType, utcOffsetText);
    if (switches.isEmpty())
        return {};
    return exeLocate + QStringLiteral("\\") + kConvlogFileName + argumentText(switches, outputDir, input);
}

ProcessCommand ConvlogCommand(VerType verType, int convType, const ConvlogSetup &setup, const QString &outputDir,
                              const QString &input)
{
    const QString switches = ConversionSwitches(verType, convType, setup.utcOffsetText);
    if (switches.isEmpty())
        return {};
    ProcessCommand command;
    command.program = JoinPath(setup.exeLocate, kConvlogFileName);
    // The switch texts are fixed words; the paths stay one argument each.
    command.arguments = switches.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The paths are added after the split, so a directory such as "C:\My Logs" stays one argument.
    command.arguments << QStringLiteral("-o") << outputDir << input;
    command.nativeArguments = argumentText(switches, outputDir, input).trimmed();
    return command;
}

ShellOutcome RunConvlog(VerType verType, const ConvlogSetup &setup, int convType, const QString &outputDir,
                        const QString &input)
{
    const ProcessCommand command = ConvlogCommand(verType, convType, setup, outputDir, input);
    // An empty program is ConvlogCommand's sign for a type without switches. It returns before the
    // message below, which is meant for a program that failed to start.
    if (command.program.isEmpty())
        return ShellOutcome::NotStarted;
    const ShellOutcome outcome = ShellWait(command, WaitMode::Wait);
    if (outcome == ShellOutcome::NotStarted)
        ShowMsg(QStringLiteral("convlog.exe 起動ｴﾗｰ"),
                QStringLiteral("convlog.exe を起動できません。\r\n") + QDir::toNativeSeparators(command.program), 30);
    return outcome;
}

ShellOutcome RunConvlogIis3(const ConvlogSetup &setup, int convType, const QString &outputDir, const QString &input)
{
    return RunConvlog(VerType::Iis3, setup, convType, outputDir, input);
}

ShellOutcome RunConvlogIis4(const ConvlogSetup &setup, int convType, const QString &outputDir, const QString &input)
{
    return RunConvlog(VerType::Iis4, setup, convType, outputDir, input);
}

} // namespace quilvo
