#pragma once
// What the commands (import, open, views) need of the main window. The main
// window implements it, so the commands never include the window that owns
// them and the folders layer one way. GUI thread only.
#include <QString>

class QMdiArea;
class QWidget;

namespace quilvo {

struct AnalyzerSettings;
struct ApplicationState;

// How an open command gets its files: from its file dialog, or from FileList.
enum class LoadMode { Interactive, CommandLine };

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // The window itself: parent of dialogs, disabled while long work runs.
    virtual QWidget &hostWindow() = 0;
    // Where the list and tally windows live.
    virtual QMdiArea *mdiArea() const = 0;
    virtual ApplicationState &state() = 0;
    virtual AnalyzerSettings &settings() = 0;

    // Enables or disables the view commands (buttons, switch, menu entries).
    virtual void ToolOn(bool enable) = 0;
    virtual bool ToolsEnabled() const = 0;
    // The 正常ｱｸｾｽ分のみ対象 switch.
    virtual bool NormalAccessOnly() const = 0;
    // Status panel 1 (record count and period) and panel 2 (save file text).
    virtual void SetRecordText(const QString &text) = 0;
    virtual void SetSaveFileText(const QString &text) = 0;
    // After a load: the save commands and the caption "Quilvo(NCSA):".
    virtual void EnableSaveCommands() = 0;
    virtual void SetLoadedCaption() = 0;
    virtual void SetCaption(const QString &caption) = 0;
    // The period selection back to the whole log (opening starts there).
    virtual void ResetPeriod() = 0;
    // The same, and the log span forgotten: new data is about to be loaded.
    virtual void ResetForNewData() = 0;
    // The all-address view that a load runs at its end.
    virtual void RunAllAddressView() = 0;
    // Ends the program (Abort in a long step).
    virtual void CloseProgram() = 0;

protected:
    MainWindowHost() = default;
    MainWindowHost(const MainWindowHost &) = default;
    MainWindowHost &operator=(const MainWindowHost &) = default;
};

} // namespace quilvo
