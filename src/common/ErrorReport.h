#pragma once
// The Retry / Ignore / Abort convention: a file or database step that fails
// throws StepError; RunStep shows the error report and retries, skips or aborts.
#include <QString>
#include <functional>
#include <stdexcept>

namespace quilvo {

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

// Runs step; on StepError asks ReportError: Retry runs it again, Ignore
// returns Skipped, Abort returns Aborted.
StepOutcome RunStep(const std::function<void()> &step);

} // namespace quilvo
