#pragma once
// The Retry / Ignore / Abort convention: a file or database step that fails
// throws StepError; RunStep shows the error report and retries, skips or aborts.
#include <QString>
#include <functional>
#include <stdexcept>

class QFileDevice;

namespace quilvo {

// Numbers of file errors a step reports. Database steps carry SQLite's
// result codes instead, whose low byte is 1 to 28, 100 or 101 (and whose
// extended codes are none of these numbers), so the two never meet.
namespace file_error {
inline constexpr int kUnrecognizedDatabase = 3343; // a database, but not one of this program
inline constexpr int kDeviceIo = 57;
inline constexpr int kNotFound = 53;
inline constexpr int kDiskFull = 61;
inline constexpr int kEmpty = 62; // input past end of file
inline constexpr int kAccessDenied = 70;
inline constexpr int kPathNotFound = 76;
// The description already names the cause in the user's words (a step with
// a cause of its own, such as a damaged index): the report shows it as it is.
inline constexpr int kCauseInDescription = -1;
// A server across the network (the description tells which and how).
inline constexpr int kServerUnreachable = -2; // no connection could be made
inline constexpr int kServerSilent = -3;      // no answer within the read timeout
inline constexpr int kServerRefused = -4;     // the server refused the request
inline constexpr int kServerBroken = -5;      // the connection broke during the request
} // namespace file_error

// The number of the failure file reports after a failed open or read:
// kNotFound, kPathNotFound, kAccessDenied or kDiskFull for an open,
// kDeviceIo for a read, 0 when the failure is none of these. Call it right
// after the failed call: the system's error number (errno) tells a refusal
// (a read-only folder, a file system mounted read-only) from a missing file.
int FileErrorNumber(const QFileDevice &file);

// The file error number of a system error number (errno) from a call on path.
int FileErrorNumberOfSystemError(int systemError, const QString &path);

// What an error number means to the user.
enum class ErrorCause {
    Unknown,      // no number, or one the user has no words for
    FileNotFound,
    PathNotFound,
    AccessDenied,
    EmptyFile,
    DiskFull,
    DeviceIo,
    InUse,        // another process holds the database
    Damaged,
    NotADatabase, // not a database file of this program
    OutOfMemory,
    CannotOpen,
    InDescription, // the description itself tells the user the cause
    ServerUnreachable,
    ServerSilent,
    ServerRefused,
    ServerBroken,
};
ErrorCause CauseOfError(int number);

// What the error report says: the cause in the words the desktop's own
// messages use (for an unknown cause, that an unexpected error occurred),
// followed by the technical description in parentheses.
QString ErrorReportText(const QString &description, int number);
// The same layout with words of the caller's own (a server's refusal has no
// system number): words, then the description in parentheses on its own line.
QString ErrorReportText(const QString &words, const QString &description);

class StepError : public std::runtime_error {
public:
    explicit StepError(const QString &description, int number = 0)
        : std::runtime_error(description.toStdString()), m_description(description), m_number(number) {}
    const QString &description() const { return m_description; }
    int number() const { return m_number; }
private:
    QString m_description;
    int m_number;
};

enum class StepOutcome { Done, Skipped, Aborted };

// Runs step; on StepError asks ReportError (with ErrorReportText): Retry runs it again, Ignore
// returns Skipped, Abort returns Aborted.
StepOutcome RunStep(const std::function<void()> &step);

} // namespace quilvo
