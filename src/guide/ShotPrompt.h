#pragma once
// The prompt of the screenshot run. Nobody is there to answer: every message
// is an unexpected question, recorded so that the run can fail and say which;
// input boxes and file dialogs are cancelled.
#include "common/Prompt.h"

namespace quilvo::guide {

class ShotPrompt final : public Prompt {
public:
    ShotPrompt();           // installs itself
    ~ShotPrompt() override; // restores the previous prompt

    // "title: text" of every message asked, in order.
    QStringList unexpected;

    int message(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override;
    std::optional<QString> input(const QString &title, const QString &label, const QString &value) override;
    OpenFileAnswer openFiles(const OpenFileRequest &request) override;
    QString saveFile(const OpenFileRequest &request) override;
    void setBusy(bool busy) override;

private:
    Prompt *m_previous;
};

} // namespace quilvo::guide
