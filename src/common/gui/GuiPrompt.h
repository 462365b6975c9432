#pragma once
// The prompt seam on Qt's dialogs: QMessageBox, QInputDialog, QFileDialog and
// the application's override cursor. Dialogs are modal over their owner
// (DialogOwner), centred on it.
// GUI thread only.
#include "common/Prompt.h"

class QFont;

namespace quilvo {

// text with each line wider than widest broken into as few lines as fit,
// of even width, so that no line is left with a single character. Lines end
// at LF (a CR before it is dropped).
QString WrapEvenly(const QString &text, const QFont &font, int widest);

class GuiPrompt final : public Prompt {
public:
    int message(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override;
    std::optional<QString> input(const QString &title, const QString &label, const QString &value) override;
    OpenFileAnswer openFiles(const OpenFileRequest &request) override;
    QString saveFile(const OpenFileRequest &request) override;
    // Nested calls are counted: the pointer returns when every "on" has its "off".
    void setBusy(bool busy) override;
    // QPrintDialog over a printer set up from current; a printer the system
    // cannot use after the dialog is Failed.
    PrinterAnswer choosePrinter(const PrinterChoice &current) override;

private:
    int m_busyDepth = 0;
};

} // namespace quilvo
