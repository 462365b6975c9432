#pragma once
// The Retry / Ignore / Abort convention: a file or database step that fails
// throws StepError; RunStep shows the error report and retries, skips or aborts.
#include <QString>
#include <functional>
#include <stdexcept>

class QFileDevice;

namespace quilvo {

// Numbers of file errors a step reports. Database steps carry SQLite's
// result codes instead, whose low byte is 1 to 28, 100 or 101, so the two
// never meet.
namespace file_error {
inline constexpr int kDeviceIo = 57;
inline constexpr int kNotFound = 53;
inline constexpr int kDiskFull = 61;
inline constexpr int kEmpty = 62; // input past end of file
inline constexpr int kAccessDenied = 70;
inline constexpr int kPathNotFound = 76;
} // namespace file_error

// The number of the failure file reports after a failed open or read:
// kNotFound, kPathNotFound or kAccessDenied for an open, kDeviceIo for a
// read, 0 when the failure is none of these.
int FileErrorNumber(const QFileDevice &file);

// What the error report says: for the errors a user meets (file or folder
// not found, access denied, empty file, disk full, database busy or damaged,
// out of memory, device error) the words the desktop's own messages use,
// followed by the technical description in parentheses; any other error
// as described.
QString ErrorReportText(const QString &description, int number);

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
