#pragma once
// Starting the converter with the user's session.
#include "common/AutoStart.h"
#include <QString>

namespace quilvo {

// Name of the autostart entry (the Run value on Windows).
inline const QString kAutoRunName = QStringLiteral("Zarvic");
// The icon and description the desktop's list of programs started at log-on
// shows, as in the converter's own menu entry.
inline const platform::AutoStartLook kAutoRunLook{
    QStringLiteral("zarvic"), QStringLiteral("Convert IIS logs to the NCSA format every day from the task tray"),
    QStringLiteral("IIS のログを毎日タスクトレイから NCSA 形式に変換します")};

// The converter's program file in programDir.
QString ConverterProgramPath(const QString &programDir);
// Registers ConverterProgramPath(programDir) to start at logon; false on failure (not reported).
bool SetAutoRun(const QString &programDir);
// Removes the registration; nothing registered is no error.
bool DelAutoRun();

} // namespace quilvo
