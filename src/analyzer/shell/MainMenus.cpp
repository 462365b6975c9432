#include "analyzer/shell/MainMenus.h"
#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace quilvo {
namespace {

// menuBar() creates the bar on first use, and the bar owns the new menu. The menu and the action
// that stands for it on the bar get the same object name, so a search by name finds either type.
QMenu *AddMenu(QMainWindow *window, const char *name, const QString &caption)
{
    QMenu *menu = window->menuBar()->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

// The menu owns the action. Without a shortcut argument the key sequence is empty, which means no
// shortcut.
QAction *AddEntry(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

// The starting tick is set before the caller gets the action, so no connected slot hears of it.
QAction *AddToggle(QMenu *menu, const char *name, const QString &caption, bool checked)
{
    QAction *action = AddEntry(menu, name, caption);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

MainMenus::MainMenus(QMainWindow *window)
{
    mnuFile = AddMenu(window, "mnuFile", QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuFileOpen =
        AddEntry(mnuFile, "mnuFileOpen", QStringLiteral("log形式ﾌｧｲﾙを開く(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileAppend = AddEntry(mnuFile, "mnuFileAppend", QStringLiteral("ﾛｸﾞの追加読込..."));
    mnuFileAppend->setEnabled(false);
    mnuFileOpen2 = AddEntry(mnuFile, "mnuFileOpen2", QStringLiteral("mdb形式ﾌｧｲﾙを開く(&M)"));
    mnuFileConnect = AddEntry(mnuFile, "mnuFileConnect", QStringLiteral("ｻｰﾊﾞｰに接続(&C)..."));
    mnuFile->addSeparator();
    mnuFileSave =
        AddEntry(mnuFile, "mnuFileSave", QStringLiteral("上書き保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileSaveAs = AddEntry(mnuFile, "mnuFileSaveAs", QStringLiteral("名前を付けて保存(&A)..."));
    mnuFile->addSeparator();
    mnuFileExit = AddEntry(mnuFile, "mnuFileExit", QStringLiteral("終了(&X)"));

    mnuView = AddMenu(window, "mnuView", QStringLiteral("表示(&V)"));
    mnuViewDataWWW = AddEntry(mnuView, "mnuViewDataWWW", QStringLiteral("全ｱﾄﾞﾚｽ(&A)"));
    mnuViewPrivate = AddEntry(mnuView, "mnuViewPrivate", QStringLiteral("ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ(&P)"));
    mnuViewGlobal = AddEntry(mnuView, "mnuViewGlobal", QStringLiteral("ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽ(&G)"));
    mnuViewDataWWW2 = AddEntry(mnuView, "mnuViewDataWWW2", QStringLiteral("指定ｱﾄﾞﾚｽ(&T)"));
    mnuViewDataWWWErr = AddEntry(mnuView, "mnuViewDataWWWErr", QStringLiteral("ｱｸｾｽｴﾗｰ(&E)"));
    mnuView->addSeparator();
    mnuViewWWWday = AddEntry(mnuView, "mnuViewWWWday", QStringLiteral("期間指定(&D)"));
    mnuView->addSeparator();
    mnuViewDataOK = AddToggle(mnuView, "mnuViewDataOK", QStringLiteral("正常ｱｸｾｽ分のみ対象(&O)"), false);
    mnuView->addSeparator();
    mnuViewToolbar = AddToggle(mnuView, "mnuViewToolbar", QStringLiteral("ﾂｰﾙ ﾊﾞｰ(&T)"), true);
    mnuViewStatusBar = AddToggle(mnuView, "mnuViewStatusBar", QStringLiteral("ｽﾃｰﾀｽ ﾊﾞｰ(&B)"), true);

    mnu_O = AddMenu(window, "mnu_O", QStringLiteral("設定(&O)"));
    mnu_O_o[0] = AddEntry(mnu_O, "mnu_O_o0", QStringLiteral("表示ｵﾌﾟｼｮﾝ(&D)"));
    mnu_O_o[1] = AddEntry(mnu_O, "mnu_O_o1", QStringLiteral("集計ｵﾌﾟｼｮﾝ(&C)"));
    mnu_O->addSeparator();
    mnu_O_bak = AddToggle(mnu_O, "mnu_O_bak", QStringLiteral("画面印刷で背景色を消す(&B)"), false);
    mnu_O->addSeparator();
    mnu_O_init = AddEntry(mnu_O, "mnu_O_init", QStringLiteral("環境初期化(&N)"));

    mnu_T = AddMenu(window, "mnu_T", QStringLiteral("ﾂｰﾙ(&T)"));
    mnu_T_c = AddEntry(mnu_T, "mnu_T_c", QStringLiteral("Quelvo Convert(&C)"));
    mnu_T->addSeparator();
    mnu_T_p = AddEntry(mnu_T, "mnu_T_p", QStringLiteral("Ping(&P)"));
    mnu_T_t = AddEntry(mnu_T, "mnu_T_t", QStringLiteral("Tracert(&T)"));

    mnuWindow = AddMenu(window, "mnuWindow", QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"));
    mnuWindowCascade = AddEntry(mnuWindow, "mnuWindowCascade", QStringLiteral("重ねて表示(&C)"));
    mnuWindowTileHorizontal = AddEntry(mnuWindow, "mnuWindowTileHorizontal", QStringLiteral("上下に並べて表示(&H)"));
    mnuWindowTileVertical = AddEntry(mnuWindow, "mnuWindowTileVertical", QStringLiteral("左右に並べて表示(&V)"));
    mnuWindowArrangeIcons = AddEntry(mnuWindow, "mnuWindowArrangeIcons", QStringLiteral("ｱｲｺﾝの整列(&A)"));

    mnuHelp = AddMenu(window, "mnuHelp", QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    mnuHelpSearch = AddEntry(mnuHelp, "mnuHelpSearch", QStringLiteral("操作ｶﾞｲﾄﾞ(&G)..."));
    mnuHelpAbout = AddEntry(mnuHelp, "mnuHelpAbout", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
}

// Position is the link to the toolbar: index 3 is mnuViewDataWWW2 here and the button 指定ｱﾄﾞﾚｽ
// there. A change of order must be made in both places.
std::array<QAction *, 6> MainMenus::viewCommands() const
{
    return {mnuViewDataWWW, mnuViewPrivate, mnuViewGlobal, mnuViewDataWWW2, mnuViewDataWWWErr, mnuViewWWWday};
}

} // namespace quilvo
