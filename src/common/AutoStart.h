#pragma once
// Starting a program when the user logs on: the per-user Run key on Windows,
// an XDG autostart entry elsewhere.
#include <QString>

namespace quilvo::platform {

// Registers programPath (no arguments) under name: on Windows the string value
// name of HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run
// (created when missing) set to the path in double quotes, so a path with
// blanks cannot start another program; elsewhere the file
// AutoStartEntryFile(name) with an Exec line for the path and the look's
// Icon and Comment lines. False when it cannot be written.
// What a desktop shows of an autostart entry (its session settings list them):
// an icon name of the icon theme and a one-line description.
struct AutoStartLook {
    QString icon;
    QString comment;   // in English
    QString commentJa; // in Japanese
};

bool WriteAutoStart(const QString &name, const QString &programPath, const AutoStartLook &look = {});
// Removes what WriteAutoStart wrote under name; a missing key, value or file
// is no error. False only when an existing entry cannot be removed.
bool RemoveAutoStart(const QString &name);
// True when an entry for name exists.
bool HasAutoStart(const QString &name);
// Not Windows: $XDG_CONFIG_HOME/autostart/<name>.desktop (XDG_CONFIG_HOME
// defaults to ~/.config), read anew at every call so tests can move it.
QString AutoStartEntryFile(const QString &name);

// The text of an XDG desktop entry that starts programPath with the title name
// (Exec quoted as the desktop entry rules ask), and the look's lines that are set.
QString AutoStartEntryText(const QString &name, const QString &programPath, const AutoStartLook &look = {});

} // namespace quilvo::platform
