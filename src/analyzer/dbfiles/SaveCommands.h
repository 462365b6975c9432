#pragma once
// Save (上書き保存) and Save as (名前を付けて保存): the live database copied
// whole to the save target, never half-written (SafeCopyFile), and status
// panel 2 refreshed with the target's real size. GUI thread only.

namespace quilvo {

class MainWindowHost;

class SaveCommands {
public:
    explicit SaveCommands(MainWindowHost &main);

    // Copies the working file to SaveFileName without asking (a saved file
    // opened in place is itself the target); a failed copy goes to the error
    // report, and the target stays as it was.
    void Save();
    // Asks for the target (and before replacing a file), copies the live
    // database there and makes it SaveFileName; failures in the "保存ｴﾗｰ" box.
    void SaveAs();

private:
    MainWindowHost &m_main;
};

} // namespace quilvo
