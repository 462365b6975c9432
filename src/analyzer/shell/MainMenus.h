#pragma once
// The menu bar of the main window: every entry with its caption, shortcut and
// object name (the entry's name, control arrays as name + index: "mnu_O_o0").
// The actions belong to the window; what they run is connected by frmMain and
// by the commands that own them.
#include <array>

class QAction;
class QMainWindow;
class QMenu;

namespace quilvo {

struct MainMenus {
    explicit MainMenus(QMainWindow *window);

    QMenu *mnuFile;
    QAction *mnuFileOpen, *mnuFileAppend, *mnuFileOpen2, *mnuFileConnect, *mnuFileSave, *mnuFileSaveAs, *mnuFileExit;

    QMenu *mnuView;
    QAction *mnuViewDataWWW, *mnuViewPrivate, *mnuViewGlobal, *mnuViewDataWWW2, *mnuViewDataWWWErr;
    QAction *mnuViewWWWday, *mnuViewDataOK;
    QAction *mnuViewToolbar, *mnuViewStatusBar;

    QMenu *mnu_O;
    std::array<QAction *, 2> mnu_O_o; // 0 display options, 1 tally options
    QAction *mnu_O_bak, *mnu_O_init;

    QMenu *mnu_T;
    QAction *mnu_T_c, *mnu_T_p, *mnu_T_t;

    QMenu *mnuWindow; // the open child windows are listed after these entries
    QAction *mnuWindowCascade, *mnuWindowTileHorizontal, *mnuWindowTileVertical, *mnuWindowArrangeIcons;

    QMenu *mnuHelp;
    QAction *mnuHelpSearch, *mnuHelpAbout;

    // The view commands in the order of ToolCmd(0) to ToolCmd(5).
    std::array<QAction *, 6> viewCommands() const;
};

} // namespace quilvo
