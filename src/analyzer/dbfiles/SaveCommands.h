#pragma once
// Save (上書き保存) and Save as (名前を付けて保存): the live database copied
// whole to the save target, never half-written (SafeCopyFile), and status
// panel 2 refreshed with the target's real size. GUI thread only.
#include <QString>

namespace quilvo {

class MainWindowHost;
struct ApplicationState;

// The error box of the save commands.
inline const QString kSaveErrorTitle = QStringLiteral("保存ｴﾗｰ");

// The save dialog (名前を付けて保存, starting at proposedName) and the checks of
// its answer: the working and merging files and a file marked read-only are
// refused, an existing file is replaced only after 上書き確認. The target, or
// empty when the dialog was cancelled or the target refused.
QString AskSaveTarget(const ApplicationState &state, const QString &proposedName);

class SaveCommands {
public:
    explicit SaveCommands(MainWindowHost &main);

    // Copies the working file to SaveFileName without asking (a saved file
    // opened in place is itself the target); a failed copy goes to the error
    // report, and the target stays as it was.
    void Save();
    // Asks for the target (AskSaveTarget), copies the live database there and
    // makes it SaveFileName; failures in the "保存ｴﾗｰ" box.
    void SaveAs();

private:
    MainWindowHost &m_main;
};

} // namespace quilvo
