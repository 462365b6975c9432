#pragma once
// The analyzer's main window: an MDI frame with the menus, the toolbar and the
// status bar from which every command starts, and the host of the list and
// tally windows. Load() reads the settings, builds the toolbar, shows the
// window and acts on the command line; closing it runs the shutdown.
#include "analyzer/browse/ViewState.h"
#include "analyzer/shell/MainMenus.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/state/MainWindowHost.h"
#include "analyzer/connect/ServerConnection.h"
#include <QMainWindow>
#include <memory>
#include <optional>

class QMdiArea;

namespace quilvo {

struct ApplicationState;
class MainStatusBar;
class MainToolBar;
class OutputCommand;
class ServerCommands;
class ServerSession;
class SettingsStore;
class ViewCommands;
class WindowListMenu;

class frmMain : public QMainWindow, public MainWindowHost {
    Q_OBJECT
public:
    // state and store outlive the window. commandLine: the items the program
    // was started with (file names).
    frmMain(ApplicationState &state, SettingsStore &store, const QStringList &commandLine, QWidget *parent = nullptr);
    ~frmMain() override;

    // The main window's load: settings, directory fallbacks, exclusion list,
    // toolbar, UTC offset and show. The command line runs once the event loop
    // runs, so that Abort in it can end the program.
    void Load();

    // MainWindowHost
    QWidget &hostWindow() override { return *this; }
    QMdiArea *mdiArea() const override { return m_area; }
    ApplicationState &state() override { return m_state; }
    AnalyzerSettings &settings() override { return m_settings; }
    // Enables or disables the view buttons, Check1 and the view menu entries.
    void ToolOn(bool enable) override;
    bool ToolsEnabled() const override;
    bool NormalAccessOnly() const override;
    void SetRecordText(const QString &text) override;
    void SetSaveFileText(const QString &text) override;
    // The save button and the save menu entries.
    void EnableSaveCommands() override;
    void SetLoadedCaption() override;
    void SetCaption(const QString &caption) override { setWindowTitle(caption); }
    void ResetPeriod() override { m_view.SetWholePeriod(); }
    void ResetForNewData() override { m_view.ResetForNewData(); }
    // The all-address view command (toolbar command 0).
    void RunAllAddressView() override;
    void CloseProgram() override;

    ViewState &viewState() { return m_view; }
    // The connected server; null while none is.
    const ServerSession *server() const { return m_server.get(); }
    ViewCommands &viewCommands() { return *m_viewCommands; }
    const MainMenus &menus() const { return m_menus; }
    MainToolBar *toolBar() const { return m_toolBar; }
    MainStatusBar *statusPanels() const { return m_status; }
    // AppDir + the converter's program file name.
    QString ConverterProgram() const;
    // What the tally windows count: the connected server's tallies, or empty for the file's.
    StoreTalliesOpener tallies() const;

protected:
    // The log-file import and the database open (virtual, so tests can watch them).
    virtual void LogOpen(LoadMode mode);
    virtual void MdbOpen(LoadMode mode);
    // ﾛｸﾞの追加読込 into the open store (virtual, so tests can watch it).
    virtual void LogAppend();
    // The shell's "Open" and the environment reset's immediate end (virtual,
    // so tests can watch them instead of opening a viewer or ending).
    virtual bool OpenWithShell(const QString &target);
    virtual void EndProcess();

    void closeEvent(QCloseEvent *event) override;
    // No toolbar pop-up: the toolbar is shown and hidden from the View menu only.
    QMenu *createPopupMenu() override { return nullptr; }

private:
    void ConnectFileAndViewMenus();
    void ConnectSettingsToolsAndWindowMenus();
    void ConnectHelpMenu();
    void ConnectToolBar();
    void ConnectViewCommands();
    void ApplyStartSettings();
    void ApplyDirectoryFallbacks();
    void ToolMake();
    void RunCommandLine();
    void StartConverter();
    void CloseChildWindows();
    void StoreSettings();
    void DeleteWorkingFile();

    ApplicationState &m_state;
    SettingsStore &m_store;
    const QStringList m_commandLine;
    AnalyzerSettings m_settings;
    ViewState m_view;
    QMdiArea *m_area;
    MainMenus m_menus;
    MainToolBar *m_toolBar;
    MainStatusBar *m_status;
    WindowListMenu *m_windowList;
    ViewCommands *m_viewCommands; // child of the window
    std::unique_ptr<OutputCommand> m_output;
    std::unique_ptr<ServerSession> m_server;
    std::unique_ptr<ServerCommands> m_serverCommands;
};

} // namespace quilvo
