#pragma once
// Starting the converter with the user's session.
#include <QString>

namespace quilvo {

// Name of the autostart entry (the Run value on Windows).
inline const QString kAutoRunName = QStringLiteral("Zarvic");

// The converter's program file in programDir.
QString ConverterProgramPath(const QString &programDir);
// Registers ConverterProgramPath(programDir) to start at logon; false on failure (not reported).
bool SetAutoRun(const QString &programDir);
// Removes the registration; nothing registered is no error.
bool DelAutoRun();

} // namespace quilvo
