#pragma once
// Routines shared by the analyzer and the converter.
#include <QDateTime>
#include <QString>
#include <QStringList>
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
// "*" and "?" in the name part match as wildcards, an empty name part matches
// any file. A missing directory gives false silently; a directory that cannot
// be searched, or an invalid name, is reported in a "ﾌｧｲﾙ確認ｴﾗｰ" box and
// gives false.
bool FileExists(const QString &path);
// Name (without directory) of the first normal file matching the path in name
// order, or empty. Errors as FileExists.
QString FindFileName(const QString &path);
// path with its name part replaced by the name of the first normal file in
// name order of its directory that equals it without regard to letter case;
// path as given when none does. Servers that write on a case-insensitive file
// system name their logs in any case ("ex261217.log" for "EX261217.log").
// Reports nothing.
QString FindFileIgnoringCase(const QString &path);
// True when the file directory + "dmy.dmy" can be created (it is deleted again).
// directory is joined as given, so it carries its trailing separator. Reports nothing.
bool DirWritable(const QString &directory);

// Path conventions for SplitList's repair of paths split at their spaces.
// Windows: an item with "\" but no ":\" continues a previous item holding ":\".
// Posix: an item with "/" not starting with "/" continues a previous item
// starting with "/".
enum class PathStyle { Windows, Posix };
PathStyle NativePathStyle();

// Splits text into at most 100 items; item 0 of the list is empty.
// code: 0 space+tab, 1 tab, 2 space, -1 NUL, -2 space+tab+NUL, 1..65535 that
// character; any other code has no separator (the whole text is one item).
// Empty text splits the program's command line instead. Returns the item count.
int SplitList(QStringList &list, const QString &text, int code);
int SplitList(QStringList &list, const QString &text, int code, PathStyle style);
// SplitList's code for a command line: space, tab and NUL separate.
inline constexpr int kCommandLineSeparators = -2;

// Half-up rounding to decimals, in single precision.
float RoundDigits(float value, int decimals);
// Case-sensitive replace of every occurrence; replacements are not rescanned.
QString ReplaceAll(const QString &text, const QString &search, const QString &replacement);
// Text cut to at most n bytes of its code page 932 form, trailing spaces
// removed. A double-byte character that would straddle the cut is dropped
// whole; a character the code page lacks counts 2 bytes and is kept as it is.
QString AnsiLeft(const QString &text, int n);
// Number of code page 932 bytes of text (a character the code page lacks counts 2).
int AnsiLength(const QString &text);

// Column names of the log table WWW, in column order.
const QStringList &WwwColumnNames();

// Eight flags, one per column of the log table in column order.
using DisplayedFieldFlags = std::array<bool, 8>;
// Flags from the comma-joined column list (case-insensitive substring test).
DisplayedFieldFlags SetDisplayedFields(const QString &ryakuField);

// "【yyyy.mm.dd】" when both fall on one calendar date, else "【first～last】".
QString PeriodCaption(const QDateTime &first, const QDateTime &last);

} // namespace quilvo
