/*
 * Takes the place of the program's prompt for as long as the object lives. Each request is
 * recorded for the test to check and then answered from a queue that the test filled beforehand.
 * When a queue is empty a fixed answer is given, so no test waits for a person.
 */
#include "support/ScriptedPrompt.h"

namespace quilvo::test {

// Keeps the prompt it replaces for the destructor to put back, so nested instances must end in
// reverse order.
ScriptedPrompt::ScriptedPrompt() : m_previous(installPrompt(this)) {}

ScriptedPrompt::~ScriptedPrompt()
{
    installPrompt(m_previous);
}

int ScriptedPrompt::message(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons)
{
    messages.append({title, text, icon, buttons});
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    // With nothing queued, the first button in the set's name is the answer.
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        return Ok;
    case MsgButtons::AbortRetryIgnore:
        return Abort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo:
        return Yes;
    case MsgButtons::RetryCancel:
        return Retry;
    }
    return Ok;
}

std::optional<QString> ScriptedPrompt::input(const QString &title, const QString &label, const QString &value)
{
    inputTitles.append(title);
    inputLabels.append(label);
    inputValues.append(value);
    return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.dequeue();
}

OpenFileAnswer ScriptedPrompt::openFiles(const OpenFileRequest &request)
{
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? OpenFileAnswer{} : fileAnswers.dequeue();
}

QString ScriptedPrompt::saveFile(const OpenFileRequest &request)
{
    fileRequests.append(request);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
}

PrinterAnswer ScriptedPrompt::choosePrinter(const PrinterChoice &current)
{
    printerRequests.append(current);
    return printerAnswers.isEmpty() ? PrinterAnswer{} : printerAnswers.dequeue();
}

void ScriptedPrompt::setBusy(bool busy)
{
    // Counts nested calls, so balanced ones bring the depth back to where it began.
    busyDepth += busy ? 1 : -1;
}

} // namespace quilvo::test
