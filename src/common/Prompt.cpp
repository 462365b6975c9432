#include "common/Prompt.h"

namespace quilvo {
namespace {

// Used where no window exists (the CLI) and before the GUI installs its own:
// it never blocks and always takes the first (safe) button.
class SilentPrompt final : public Prompt {
public:
    int message(const QString &, const QString &, MsgIcon, MsgButtons buttons) override
    {
        switch (buttons) {
        case MsgButtons::Ok:
        case MsgButtons::OkCancel: return Ok;
        case MsgButtons::AbortRetryIgnore: return Abort;
        case MsgButtons::YesNoCancel:
        case MsgButtons::YesNo: return Yes;
        case MsgButtons::RetryCancel: return Cancel;
        }
        return Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    OpenFileAnswer openFiles(const OpenFileRequest &) override { return {}; }
    QString saveFile(const OpenFileRequest &) override { return {}; }
    void setBusy(bool) override {}
};

SilentPrompt silentPrompt;
Prompt *current = &silentPrompt;

} // namespace

Prompt &prompt() { return *current; }

Prompt *installPrompt(Prompt *p)
{
    Prompt *previous = current == &silentPrompt ? nullptr : current;
    current = p ? p : &silentPrompt;
    return previous;
}

} // namespace quilvo
