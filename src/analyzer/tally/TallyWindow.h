#pragma once
// What the three grid tally windows share: the hand-over from the list
// window, the target-URL pair with its history, the run (Jiko), the grid
// with header-click sorting, paging keys and column widths, and the window
// size and state settings. A modal dialog; the subclass builds its panel,
// calls Load at the end of its constructor, and gives the tally and caption.
// GUI thread only.
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/TargetUrlHistory.h"
#include "analyzer/tally/StoreTallies.h"
#include "analyzer/tally/TallyGrid.h"
#include "analyzer/tally/TallyQuery.h"
#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace quilvo {

class DataGrid;
class TargetUrlControls;
class TallySource;
class TallyGridModel;

// Where a new run takes its column widths from.
enum class ColumnWidthSource {
    Stored,   // settings section ColWidth2, colw0.. (twips), written back at unload
    FromGrid, // the grid's own widths for the new result; never stored
};

// The settings keys and defaults of one window (section "Settings").
struct TallyWindowKeys {
    TargetUrlWindow historyWindow;
    QString stateKey;  // "SWinSize1": 0 normal, 1 minimised, 2 maximised
    QString widthKey;  // twips
    QString heightKey; // twips
    double defaultWidth;
    double defaultHeight;
    ColumnWidthSource widths;
};

class TallyWindow : public QDialog {
    Q_OBJECT
public:
    ~TallyWindow() override;

    // Runs the tally with the current controls ("再実行").
    void Jiko();
    // Applies the column width table and focuses the grid.
    void GridResize();

    // True once the window unloaded (closed, or a run was aborted while loading).
    bool unloaded() const { return m_unloaded; }
    // Set by Esc; the CSV writer clears it before it starts and polls it.
    bool outputCancelRequested() const { return m_outputCancel; }
    void setOutputCancelRequested(bool requested) { m_outputCancel = requested; }

    DataGrid *grid() const { return m_grid; }
    TallyGridModel *model() const { return m_model; }

    QLabel *lbYobi;
    std::array<QLabel *, 3> Label1;       // 0 result caption, 1 "対象URL：", 2 "指定URL："
    std::array<QComboBox *, 2> cmbTarget; // 0 the five choices, 1 the specified URL
    QPushButton *cmdSh;
    QPushButton *cmdPrn;
    QPushButton *cmdCancel;

signals:
    // cmdPrn "出力".
    void outputRequested();

protected:
    // server: the connected server's tallies; empty: the database file's.
    TallyWindow(BrowseContext &context, const TallyWindowKeys &keys, const QString &caption, QWidget *parent,
                StoreTalliesOpener server);

    // Fills the controls, sizes the window and runs the first tally. The
    // subclass calls it at the end of its constructor, its panel laid out.
    void Load();
    // The grid of the records of filter. Throws StepError.
    virtual TallyGrid RunTally(TallySource &source, const SqlCondition &filter) = 0;
    // The same counted by a store, made here with the controls' values and
    // run on another thread. Throws StepError.
    using StoreCount = std::function<TallyGrid(StoreTallies &store, const SqlCondition &filter)>;
    virtual StoreCount StoreTally() const = 0;
    // The result caption for the row count of the shown grid.
    virtual QString ResultCaption(qint64 rows) const = 0;

    BrowseContext &context() const { return m_context; }
    // The top panel (laid out by the subclass) above the grid.
    QWidget *panel() const { return m_panel; }
    // The two-line panel of the cross tables; unitList (may be null) follows
    // the period line. panelTwips: the panel's least height.
    void layOutTwoLines(QWidget *unitList, double panelTwips);
    // The key column's width in pixels before any stored or user width.
    void setKeyColumnWidth(int pixels) { m_keyColumnWidth = pixels; }
    // The column that takes the width the window gains or loses when resized
    // (the URL of the URL tally). Its stored width stays the one without the gain.
    void setStretchColumn(int column) { m_stretchColumn = column; }

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void onHeadClick(int column);
    void onColResize(int column, int oldSize, int newSize);
    bool handleKey(int key);
    TallyTarget currentTarget();
    // The grid of filter on the server; nullopt after 中止. Throws StepError.
    std::optional<TallyGrid> countOnServer(const SqlCondition &filter);
    void loadWindowSize();
    void fillColumnTables();
    void unload();
    void storeColumnWidths();
    void storeWindowSize();
    int toTwips(int pixels) const;
    int storedWidthOf(int column) const;

    BrowseContext &m_context;
    TallyWindowKeys m_keys;
    QWidget *m_panel;
    DataGrid *m_grid;
    TallyGridModel *m_model;
    TargetUrlControls *m_target;
    StoreTalliesOpener m_server;

    std::vector<int> m_columnWidths;       // pixels per column; 0: the grid's own width
    std::vector<SortDirection> m_nextSort; // per column: the direction of its next header click
    int m_keyColumnWidth = 0;              // pixels; 0: the default section size
    int m_stretchColumn = -1;              // none
    int m_stretchGain = 0;                 // pixels the stretch column has gained from window resizes
    bool m_widthsLoaded = false;
    bool m_layingOut = false; // the window's own width changes are no user's
    bool m_unloaded = false;
    bool m_outputCancel = false;
};

} // namespace quilvo
