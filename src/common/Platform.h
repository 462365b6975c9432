#pragma once
// Everything that differs between Windows and Linux, behind one small layer.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>

namespace quilvo {
// The system shell's "Open" for a path or an address; false when nothing could
// be started. Commands take one (the GUI's is platform::OpenWithShell), so
// that tests can watch what would be opened.
using ShellOpener = std::function<bool(const QString &target)>;
} // namespace quilvo

namespace quilvo::platform {

// The program's directory with a trailing separator (native separators).
// Needs a QCoreApplication.
QString AppDir();
// The temporary directory: tmp, else temp, else systemTemp, each with a
// separator appended when missing; when all are empty, appDir as given.
QString TempDirFrom(const QString &tmp, const QString &temp, const QString &systemTemp, const QString &appDir);
// TempDirFrom over the TMP and TEMP variables and, on Linux, the system's
// temporary directory.
QString TempDir(const QString &appDir);
// "WindowsNT" on Windows (every platform Qt 6 runs on is of the NT family);
// empty elsewhere.
QString OsName();
// File name of a program of this tool set: base + ".exe" on Windows, base elsewhere.
QString ProgramFileName(const QString &base);
// The arguments after the program name: on Windows the raw command line, on
// Linux the arguments joined by single spaces. Empty without a QCoreApplication.
QString CommandLineText();
// The file names the program was started with: on Windows the command line
// split by SplitList's rule (space, tab and NUL; no quoting); on Linux and
// macOS the arguments themselves, which the shell has already split and
// unquoted ("my logs/a.log" stays one name). Empty without a QCoreApplication.
QStringList CommandLineItems();
// Starts program (a path) as a separate process with no arguments, through no
// shell, in the program's own directory, without waiting; false when it
// cannot be started.
bool StartDetached(const QString &program);
// Ends the process at once with status: no destructors, no atexit handlers, no
// event loop, so nothing the program would store at a normal end is written.
[[noreturn]] void EndProcessNow(int status);

// path for std::filesystem (UTF-16 on Windows, the file-name encoding elsewhere).
std::filesystem::path FileSystemPath(const QString &path);
// Flushes what the system holds of the open file to the disk; false on failure (errno set).
bool SyncToDisk(int descriptor);
// Makes a rename in directory durable (POSIX: the directory entry). Best effort.
void SyncDirectory(const QString &directory);

} // namespace quilvo::platform
