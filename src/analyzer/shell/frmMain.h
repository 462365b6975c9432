#pragma once
// The analyzer's main window: an MDI frame with the menus, the toolbar and the
// status bar from which every command starts, and the host of the list and
// tally windows. Load() reads the settings, builds the toolbar, shows the
// window and acts on the command line; closing it runs the shutdown.
#include "analyzer/browse/ViewState.h"
#include "analyzer/shell/AnalyzerSettings.h"
#include "analyzer/shell/MainMenus.h"
#include <QMainWindow>

class QMdiArea;

namespace quilvo {

struct ApplicationState;
class MainStatusBar;
class MainToolBar;
class SettingsStore;
class ViewCommands;
class WindowListMenu;

// How an open command gets its files: from its file dialog, or from FileList.
enum class LoadMode { Interactive, CommandLine };

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // state and store outlive the window.
    frmMain(ApplicationState &state, SettingsStore &store, const QString &commandLine, QWidget *parent = nullptr);
    ~frmMain() override;

    // The main window's load: settings, directory fallbacks, exclusion list,
    // toolbar, UTC offset, show, then the command line.
    void Load();
    // Enables or disables the view buttons, Check1 and the view menu entries.
    void ToolOn(bool enable);
    // Status panel 1 (record count and period) and panel 2 (save file text).
    void SetRecordText(const QString &text);
    void SetSaveFileText(const QString &text);

    // After a load: the save button and the save menu entries, the caption "Quilvo(NCSA):".
    void EnableSaveCommands();
    void SetLoadedCaption();
    // The all-address view command (toolbar command 0) that a load runs at its end.
    virtual void RunAllAddressView();

    ApplicationState &state() { return m_state; }
    ViewState &viewState() { return m_view; }
    ViewCommands &viewCommands() { return *m_viewCommands; }
    AnalyzerSettings &settings() { return m_settings; }
    QMdiArea *mdiArea() const { return m_area; }
    const MainMenus &menus() const { return m_menus; }
    MainToolBar *toolBar() const { return m_toolBar; }
    MainStatusBar *statusPanels() const { return m_status; }
    // AppDir + the converter's program file name.
    QString ConverterProgram() const;

protected:
    // The log-file import and the database open; the commands that own them fill these in.
    virtual void LogOpen(LoadMode mode);
    virtual void MdbOpen(LoadMode mode);

    void closeEvent(QCloseEvent *event) override;
    // No toolbar pop-up: the toolbar is shown and hidden from the View menu only.
    QMenu *createPopupMenu() override { return nullptr; }

private:
    void ConnectFileAndViewMenus();
    void ConnectSettingsToolsAndWindowMenus();
    void ConnectToolBar();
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
    const QString m_commandLine;
    AnalyzerSettings m_settings;
    ViewState m_view;
    QMdiArea *m_area;
    MainMenus m_menus;
    MainToolBar *m_toolBar;
    MainStatusBar *m_status;
    WindowListMenu *m_windowList;
    ViewCommands *m_viewCommands; // child of the window
};

} // namespace quilvo
