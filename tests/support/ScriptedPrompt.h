#pragma once
// A prompt for tests: answers from a queue and records every question.
#include "common/Prompt.h"
#include <QList>
#include <QQueue>

namespace quilvo::test {

struct AskedMessage {
    QString title;
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
};

class ScriptedPrompt final : public Prompt {
public:
    ScriptedPrompt();           // installs itself
    ~ScriptedPrompt() override; // restores the previous prompt

    // Queued answers, consumed in order. An empty queue answers a message with
    // its first button (as the silent prompt does), an input with cancel.
    QQueue<int> messageAnswers;
    QQueue<std::optional<QString>> inputAnswers;
    QQueue<OpenFileAnswer> fileAnswers;
    QQueue<QString> saveAnswers;
    // An empty queue answers the printer dialog with cancel.
    QQueue<PrinterAnswer> printerAnswers;

    QList<AskedMessage> messages;
    QList<OpenFileRequest> fileRequests;
    // One entry per input box, in order: its title, label and default value.
    QStringList inputTitles;
    QStringList inputLabels;
    QStringList inputValues;
    int busyDepth = 0;
    // The settings each printer dialog was opened with.
    QList<PrinterChoice> printerRequests;

    int message(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override;
    std::optional<QString> input(const QString &title, const QString &label, const QString &value) override;
    OpenFileAnswer openFiles(const OpenFileRequest &request) override;
    QString saveFile(const OpenFileRequest &request) override;
    void setBusy(bool busy) override;
    PrinterAnswer choosePrinter(const PrinterChoice &current) override;

private:
    Prompt *m_previous;
};

} // namespace quilvo::test
