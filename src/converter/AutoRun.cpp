/*
 * Registers and removes the converter's start at log-on, both under the one name kAutoRunName, so
 * that DelAutoRun finds the entry SetAutoRun wrote.
 */
#include "converter/AutoRun.h"

#include "common/AutoStart.h"
#include "common/Platform.h"
#include "converter/ConverterPaths.h"

namespace quilvo {

QString ConverterProgramPath(const QString &programDir)
{
    return JoinPath(programDir, platform::ProgramFileName(QStringLiteral("zarvic")));
}

bool SetAutoRun(const QString &programDir)
{
    return platform::WriteAutoStart(kAutoRunName, ConverterProgramPath(programDir), kAutoRunLook);
}

bool DelAutoRun()
{
    return platform::RemoveAutoStart(kAutoRunName);
}

} // namespace quilvo
