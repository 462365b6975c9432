#include "common/ErrorReport.h"

#include "common/General.h"

namespace quilvo {

StepOutcome RunStep(const std::function<void()> &step)
{
    for (;;) {
        try {
            step();
            return StepOutcome::Done;
        } catch (const StepError &error) {
            const ErrorAction action = ReportError(error.description());
            if (action == ErrorAction::Ignore)
                return StepOutcome::Skipped;
            if (action == ErrorAction::Abort)
                return StepOutcome::Aborted;
        }
    }
}

} // namespace quilvo
