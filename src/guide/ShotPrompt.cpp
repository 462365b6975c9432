/*
 * Stands in for the user by refusing: questions are recorded and answered with the choice that
 * stops the action, and inputs and file dialogs come back empty.
 */
#include "guide/ShotPrompt.h"

namespace quilvo::guide {

ShotPrompt::ShotPrompt() : m_previous(installPrompt(this)) {}

// Puts back the pointer saved at construction, so nested prompts must end in reverse order.
ShotPrompt::~ShotPrompt()
{
    installPrompt(m_previous);
}

int ShotPrompt::message(const QString &title, const QString &text, MsgIcon, MsgButtons buttons)
{
    unexpected.append(title + QStringLiteral(": ") + text);
    // The answer that stops whatever asked.
    switch (buttons) {
    case MsgButtons::OkCancel:
    case MsgButtons::RetryCancel:
    case MsgButtons::YesNoCancel:
        return Cancel;
    case MsgButtons::AbortRetryIgnore:
        return Abort;
    case MsgButtons::YesNo:
        return No;
    // With a single button there is nothing to refuse.
    case MsgButtons::Ok:
        break;
    }
    return Ok;
}

std::optional<QString> ShotPrompt::input(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

OpenFileAnswer ShotPrompt::openFiles(const OpenFileRequest &)
{
    return {};
}

QString ShotPrompt::saveFile(const OpenFileRequest &)
{
    return {};
}

void ShotPrompt::setBusy(bool) {}

} // namespace quilvo::guide
