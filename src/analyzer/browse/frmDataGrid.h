#pragma once
// The log list window: the records of one view in a grid, newest first, with
// the target-URL filter, header sorting, the column choice and the tally and
// output buttons. An MDI child: the view commands create it, call OpenView
// and show it in a QMdiSubWindow. It owns its database connection, opened by
// OpenView and closed when the window closes. GUI thread only.
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/ListQuery.h"
#include "analyzer/browse/ListWindowText.h"
#include "analyzer/browse/ViewQuery.h"
#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>
#include <memory>

class QMdiSubWindow;

namespace quilvo {

class DataGrid;
class ListControlPanel;
class LogDatabase;
class LogListModel;
class TargetUrlControls;

class frmDataGrid : public QWidget {
    Q_OBJECT
public:
    explicit frmDataGrid(BrowseContext &context, QWidget *parent = nullptr);
    ~frmDataGrid() override;

    // The window's design size: what a new window (and a restored one) opens at.
    QSize sizeHint() const override;

    // Caption and frame text of kind, its query bound to DbName (or the
    // server), counted into the kind's RecordCount, then GridResize; false
    // when the user stopped the server's count (the window then shows
    // nothing). Throws StepError on a database error (likewise).
    bool OpenView(ViewKind kind);
    // Lays out the columns, writes the counts, focuses the grid.
    void GridResize();
    // The view kind the caption tells; takes the description and the count.
    ViewKind GetQdat();
    // "更　新": the view's query with the current target-URL condition.
    void Refresh();
    // The caption's count tail and status panel 1.
    void lbDispUp();

    // Set by Esc; the CSV writer clears it before it starts and polls it.
    bool outputCancelRequested() const { return m_outputCancel; }
    void setOutputCancelRequested(bool requested) { m_outputCancel = requested; }

    ListControlPanel *panel() const { return m_panel; }
    DataGrid *grid() const { return m_grid; }
    LogListModel *model() const { return m_model; }
    // The server the list shows, or null for the file; its records' filter.
    ServerList *server() const { return m_context.server; }
    const SqlCondition &listFilter() const { return m_filter; }

signals:
    // cmdQ(0..3), after CurrentViewKind, TargetChoice and TargetText are set.
    void tallyRequested(int index);
    // cmdPrn "出力".
    void outputRequested();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The window's key preview: true when the grid took the key from target.
    bool previewKey(const QWidget &target, const QKeyEvent &key);
    void onTally(int index);
    void onHeadClick(int column);
    void onColResize(int column, int oldSize, int newSize);
    void onHostStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    void hookHost();
    Qt::WindowStates hostState() const;
    void updateListWindowState();

    // The window's connection to DbName, opened on first need. Throws StepError.
    QSqlDatabase database();
    // The view's count (on the server: false when the user stopped it).
    bool countRecords(ViewQueryRow &row, const SqlCondition &target); // throws StepError
    void bind(const ListQuery &query, qint64 rowCount); // throws StepError
    void GridSort(Qt::SortOrder order, const QString &fieldName);
    void ReadColw();
    void SaveColw();
    void ensureColumnTables();
    void applyColumns();
    // Widens the URL column over the grid's spare width (or gives back what
    // it gained), so a wide window shows whole URLs instead of empty space.
    void fillUrlColumn();
    ColumnSelection columnSelection() const;
    int toTwips(int pixels) const;
    void unload();
    void closeWindow();
    bool otherListWindowOpen() const;

    BrowseContext &m_context;
    ListControlPanel *m_panel;
    DataGrid *m_grid;
    LogListModel *m_model;
    std::unique_ptr<LogDatabase> m_db;
    QPointer<QMdiSubWindow> m_host;

    ViewKind m_kind = ViewKind::None;
    qint64 m_shownCount = 0;
    QString m_description;
    ListQuery m_query;
    SqlCondition m_filter; // the bound query's condition with the target's
    qint64 m_listRows = 0; // the count the bound query was opened with
    TargetUrlControls *m_target;

    QList<int> m_columnWidths; // twips per column; 0: the grid's own width
    QList<int> m_sortToggle;   // per column: 0 next click ascending, 1 descending
    int m_urlGain = 0;         // pixels the URL column shows beyond its own width
    bool m_widthsLoaded = false;
    bool m_layingOut = false; // the grid's own resizes are no user's
    bool m_unloaded = false;
    bool m_outputCancel = false;
};

} // namespace quilvo
