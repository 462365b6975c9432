#pragma once
// Reading machine and user registry values: the Windows registry on Windows;
// elsewhere a stand-in INI file per root with the same key and value names.
#include <QString>

namespace quilvo::platform {

enum class RegRoot { LocalMachine, CurrentUser };

// The value valueName of subKey (backslash-separated, as on Windows) under root,
// as text: a string or an expandable string as stored (environment references
// such as %SystemRoot% are left unexpanded) and cut at its first NUL; a 32-bit
// number as its decimal text; any other type, a missing key or value, or one
// that cannot be read gives an empty text. Never reports anything.
//
// Stand-in (not Windows): the INI file RegistryStandInFile(root); subKey is its
// group path, valueName its key. Values are written as regedit exports them:
// plain text is a string, "dword:" + eight hex digits a 32-bit number,
// "hex:" / "hex(N):" + bytes any other type.
QString ReadRegValue(RegRoot root, const QString &subKey, const QString &valueName);

// The text ReadRegValue gives for a stand-in INI value (see above).
QString RegValueFromIniText(const QString &iniText);

// The stand-in file of root: QSettings' system scope for LocalMachine, its user
// scope for CurrentUser (organisation "Quilvo", name "HKEY_LOCAL_MACHINE" or
// "HKEY_CURRENT_USER", INI format). Tests move it with QSettings::setPath.
QString RegistryStandInFile(RegRoot root);

} // namespace quilvo::platform
