#pragma once
// ChkLogFile: the first non-blank line decides whether a file is read.
#include "common/ErrorReport.h"
#include <QString>

namespace quilvo {

class ImportHandler;

enum class LogFileKind {
    Ncsa,
    W3cExtended, // IIS's W3C extended format whose #Fields name time and cs-uri-stem, and date or a #Date gives the day
    W3cMissingFields, // W3C extended, but its first lines cannot give rows: no such #Fields
    IisStandard,
    Other,
};

// The error number of a check that read past the end of an empty file.
inline constexpr int kInputPastEndOfFile = file_error::kEmpty;

// What the import does with a file. Cancel, Skip and Read are the check's
// -1, 0 and 1; Abort ends the import after a failed check (the error report's Abort).
enum class FileCheckResult { Cancel, Skip, Read, Abort };

// Looks at the first line of path that is not blank (after a UTF-8 byte-order
// mark at the file's start), reading lines that end
// at CR LF, LF or CR as in every line-ending mode: "[", "]", "-" and a double
// quote make it NCSA; else a W3C directive ("#Software:", "#Version:",
// "#Date:", "#Fields:", ...) at its start makes it W3C extended; else more than
// 13 commas make it the IIS standard format. A file of blank lines only is
// Other. Reads no further than that line, except for a W3C log, whose leading
// directives are read up to the first other line: the last #Fields and
// #Date among them decide between W3cExtended and W3cMissingFields.
// Throws StepError when the file cannot be opened or read, or is empty
// (number 62, reading past its end).
LogFileKind InspectLogFile(const QString &path);

struct LogFileQuestion {
    QString title;
    QString text;
};
// The question shown (style code 24) for a file that cannot be read; Yes cancels the import.
LogFileQuestion NotNcsaQuestion(const QString &path, LogFileKind kind);

// Inspects path and lets the handler decide about a failure (Retry inspects
// again, Ignore reads the file as if it had passed) or a file that cannot be
// read. On Read, *format (when given) is the format to read the lines in:
// W3cExtended or Ncsa (also after an ignored failure).
FileCheckResult ChkLogFile(const QString &path, ImportHandler &handler, LogFileKind *format = nullptr);

} // namespace quilvo
