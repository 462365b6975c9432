#pragma once
// Routines shared by the analyzer and the converter.
#include <QString>
#include <QStringList>
#include <QDateTime>
#include <array>

namespace quilvo {

// Message box with a two-digit style code: tens digit the icon
// (1 stop, 2 question, 3 exclamation, 4 information), units digit the buttons
// (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No,
// 5 Retry/Cancel). Codes outside 0..55 and units 6..9 show OK alone.
// Returns a MsgResult (1..7).
int ShowMsg(const QString &title, const QString &message, int code);

// Error actions returned by ReportError.
enum class ErrorAction : int { Retry = 0, Ignore = 1, Abort = 2 };
// Shows the run-time error box with the description; Retry/Ignore/Abort.
ErrorAction ReportError(const QString &description);

enum class PathMode : int { Directory = 0, FileName = 1 };
// Directory part (with its trailing separator) or file name part of a path.
QString PathPart(const QString &path, PathMode mode);
// The same with an explicit separator set, so the Windows rule (":" and "\")
// is testable on every platform.
QString PathPart(const QString &path, PathMode mode, const QString &separators);

// True when a normal (not hidden, not a directory) file matches the path;
// "*" and "?" in the name part match as wildcards.
bool FileExists(const QString &path);
// Name (without directory) of the first normal file matching the path, or empty.
QString FindFileName(const QString &path);
// True when a file can be created in directory (passed with its trailing separator).
bool DirWritable(const QString &directory);

// Splits text into at most 100 items; item 0 of the list is empty.
// code: 0 space+tab, 1 tab, 2 space, -1 NUL, -2 space+tab+NUL, other: that character.
// Empty text splits the program's command line instead.
int SplitList(QStringList &list, const QString &text, int code);

// Half-up rounding to decimals, in single precision.
float RoundDigits(float value, int decimals);
// Case-sensitive replace of every occurrence; replacements are not rescanned.
QString ReplaceAll(const QString &text, const QString &search, const QString &replacement);
// Text cut to at most n bytes of its code page 932 form, never half a
// character, trailing spaces removed.
QString AnsiLeft(const QString &text, int n);
// Number of code page 932 bytes of text.
int AnsiLength(const QString &text);

// Eight flags, one per column of the log table in column order.
using DisplayedFieldFlags = std::array<bool, 8>;
// Flags from the comma-joined column list (case-insensitive substring test).
DisplayedFieldFlags SetDisplayedFields(const QString &ryakuField);

// "【yyyy.mm.dd】" or "【first～last】" for the loaded period.
QString PeriodCaption(const QDateTime &first, const QDateTime &last);

} // namespace quilvo
