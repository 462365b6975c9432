#pragma once
// The view commands of the main window: the five views (each in a list
// window, an MDI child of the main window), the switch 正常ｱｸｾｽ分のみ対象 and
// the period command. A QObject child of the main window, whose MDI area and
// state it uses; the main window connects its menus and toolbar to the slots.
// GUI thread only.
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/ViewKind.h"
#include <QList>
#include <QObject>
#include <optional>
#include <span>

class QMdiSubWindow;

namespace quilvo {

class frmDataGrid;
class MainWindowHost;
class SettingsStore;
struct SpecifiedAddress;

class ViewCommands : public QObject {
    Q_OBJECT
public:
    // main, view and store outlive the commands; main's window becomes the parent.
    ViewCommands(MainWindowHost &main, ViewState &view, SettingsStore &store);

    // Opens the view of kind, or focuses its open window (kinds 1, 2, 3, 5);
    // kind 4 replaces its open window after asking for the address.
    void RunView(ViewKind kind);
    // Check1 Click: the menu mirror, then the open address views reopened
    // with the switch's new state; the access-error window stays.
    void SwitchChanged(bool on);
    // The period dialog; the main caption follows the selection, and on a run
    // every open view reopens with the new period.
    void RunPeriod();

    // Shared with the list windows (and from them the tally windows).
    BrowseContext &context() { return m_context; }
    // The open list window of kind, first created first; nullptr when none.
    QMdiSubWindow *OpenWindow(ViewKind kind) const;

signals:
    // A list window asked for tally window index (the tally windows sit above the views).
    void tallyRequested(int index);
    // A list window's "出力" was pressed (the output command sits above the views).
    void outputRequested(frmDataGrid &window);

private:
    AccessFilter Filter() const;
    // Closes the open windows of kinds (last created first) and returns the kinds that were open.
    QList<ViewKind> CloseWindows(std::span<const ViewKind> kinds);
    // Runs the commands of the noted kinds in order.
    void Reopen(std::span<const ViewKind> order, const QList<ViewKind> &noted);
    std::optional<SpecifiedAddress> AskSpecifiedAddress();
    // The steps after the kind's ViewQuery row was written: a new list window.
    void OpenListWindow(ViewKind kind);
    // Binds and counts the view, and for kind 1 measures it; false after a
    // database error that the user did not retry away, or a server's count
    // the user stopped.
    bool LoadView(frmDataGrid &grid, ViewKind kind);
    void MeasureAllAddresses();
    void MeasureScreen(const QMdiSubWindow &window);
    void ShowInListWindowState(QMdiSubWindow &window) const;

    MainWindowHost &m_main;
    BrowseContext m_context;
};

} // namespace quilvo
