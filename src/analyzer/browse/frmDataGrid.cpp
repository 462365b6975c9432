/*
 * Shows one view of the log table as a sortable grid and keeps its title, status text and column
 * widths in step with it. OpenView and Refresh both count the records, bind the query to the
 * model, then call GridResize. GridResize finds the view kind from the window title, so the title
 * has to name the kind first. Rows come from the context's server if it has one, otherwise from a
 * read-only connection opened on first use. While m_layingOut is set, onColResize ignores width
 * changes the code makes itself. On closing, widths are saved before the model and then the
 * connection are released.
 */
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/browse/DataGrid.h"
#include "analyzer/browse/ListControlPanel.h"
#include "analyzer/browse/LogListModel.h"
#include "analyzer/browse/ServerList.h"
#include "analyzer/browse/ServerWait.h"
#include "analyzer/browse/TargetFilter.h"
#include "analyzer/browse/TargetUrlControls.h"
#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/logdb/LogDatabase.h"
#include "common/Twips.h"
#include "common/BusyPointer.h"
#include "common/ErrorReport.h"
#include "common/SettingsStore.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace quilvo {

namespace {

// Design size of the window, twips.
constexpr double kDesignWidth = 10020;
constexpr double kDesignHeight = 6135;

QString ColumnWidthKey(int column)
{
    return QStringLiteral("colw") + QString::number(column);
}

} // namespace

// m_target is built from the panel's own controls, so m_panel must be initialised before it. C++
// follows the members' declaration order in the class, not the order of this list.
frmDataGrid::frmDataGrid(BrowseContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_panel(new ListControlPanel(this)), m_grid(new DataGrid(this)),
      m_model(new LogListModel(this)),
      m_target(new TargetUrlControls({m_panel->cmbTarget[0], m_panel->cmbTarget[1], m_panel->Label1[2], m_panel->cmdSh},
                                     TargetUrlWindow::LogList, BoxFocus::Always, context.store, this))
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/list.svg")));
    m_grid->setModel(m_model);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ListPanelStrip(m_panel, this));
    layout->addWidget(m_grid, 1);

    for (int i = 0; i < int(m_panel->cmdQ.size()); ++i)
        connect(m_panel->cmdQ[size_t(i)], &QPushButton::clicked, this, [this, i] { onTally(i); });
    connect(m_panel->cmdPrn, &QPushButton::clicked, this, &frmDataGrid::outputRequested);
    connect(m_panel->cmdCancel, &QPushButton::clicked, this, &frmDataGrid::closeWindow);
    connect(m_panel->cmdSh, &QPushButton::clicked, this, &frmDataGrid::Refresh);
    connect(m_panel->Check1, &QCheckBox::toggled, this, &frmDataGrid::GridResize);
    connect(m_panel->cmbTarget[1]->lineEdit(), &QLineEdit::returnPressed, this, &frmDataGrid::Refresh);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmDataGrid::onHeadClick);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &frmDataGrid::onColResize);

    m_model->setRemoteRead([this](const std::function<void()> &read, const std::function<void()> &cancel) {
        return ServerWait::Run(this, read, cancel);
    });
    m_target->load(TargetUrlChoice::AllUrls);
    // A parent given to the constructor is set before this class's event() can be reached, so the
    // first host is hooked here; later ones arrive through ParentChange.
    hookHost();
    // Every control previews the keys, so paging acts on the grid wherever the focus is.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

frmDataGrid::~frmDataGrid()
{
    // Every query on the connection ends before the connection.
    m_model->clear();
    m_db.reset();
}

QSize frmDataGrid::sizeHint() const
{
    // A twip is 1/1440 inch: at 96 dpi 10020 by 6135 twips come to 668 by 409 pixels.
    return {TwipsToPixels(kDesignWidth, logicalDpiX()), TwipsToPixels(kDesignHeight, logicalDpiY())};
}

// Returns false only when the user cancels the server's count; nothing is bound then. The title is
// set first because GridResize reads the kind back from it.
bool frmDataGrid::OpenView(ViewKind kind)
{
    setWindowTitle(ListWindowCaption(kind, m_context.accessFilter()));
    m_panel->Frame1->setTitle(ViewFrameCaption(kind));
    ViewQueryRow &row = m_context.view.ViewQuery(kind);
    // bind passes m_filter to the server, so it must match the query being bound; here it is the
    // view's condition without a target.
    m_filter = JoinViewAndTarget(row.ViewCondition, {});
    if (!countRecords(row, {}))
        return false;
    bind(ListQuery::FromSelect(ViewSelectQuery(row)), row.RecordCount);
    GridResize();
    return true;
}

// Stores the count in the shared query row, where GetQdat later picks it up. False means a
// cancelled server count.
bool frmDataGrid::countRecords(ViewQueryRow &row, const SqlCondition &target)
{
    ServerList *server = m_context.server;
    if (!server) {
        row.RecordCount = CountViewRecords(database(), row, target);
        return true;
    }
    const SqlCondition filter = JoinViewAndTarget(row.ViewCondition, target);
    // Counting into a local leaves the row's previous RecordCount intact when the wait is
    // cancelled.
    qint64 count = 0;
    if (!ServerWait::Run(
            this, [server, &filter, &count] { count = server->countRecords(filter); },
            [server] { server->cancel(); }))
        return false;
    row.RecordCount = count;
    return true;
}

// The path is read once, at first use, so a later change of DbName does not move an open list to
// another file. With a server neither caller gets here and m_db stays null.
QSqlDatabase frmDataGrid::database()
{
    if (!m_db)
        m_db = std::make_unique<LogDatabase>(m_context.app.DbName, LogAccess::ReadOnly);
    return m_db->database();
}

void frmDataGrid::bind(const ListQuery &query, qint64 rowCount)
{
    const QScopedValueRollback<bool> layingOut(m_layingOut, true);
    if (ServerList *server = m_context.server)
        m_model->setRows(server->openRows(m_filter, query.sort, rowCount), query);
    else
        m_model->setQuery(database(), query, rowCount);
    // Recorded only after the model has taken the query: if that throws, m_query and m_listRows
    // still describe the last list that was bound, and GridSort starts from them.
    m_query = query;
    m_listRows = rowCount;
    if (rowCount > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

// Derives the kind from the title and caches the count and description that lbDispUp shows. For an
// unrecognised title the count is 0 and the old description stays.
ViewKind frmDataGrid::GetQdat()
{
    m_kind = ViewKindFromCaption(windowTitle());
    if (m_kind != ViewKind::None)
        m_description = ViewTargetDescription(m_kind, m_context.accessFilter());
    m_shownCount = m_kind == ViewKind::None ? 0 : m_context.view.ViewQuery(m_kind).RecordCount;
    return m_kind;
}

void frmDataGrid::GridResize()
{
    m_context.view.CurrentViewKind = GetQdat();
    // A minimised window skips the column layout, but its title, status text and focus are still
    // updated. The stored widths are read at the first layout that finds columns.
    if (!(hostState() & Qt::WindowMinimized)) {
        if (!m_widthsLoaded)
            ReadColw();
        applyColumns();
    }
    lbDispUp();
    m_grid->setFocus();
}

void frmDataGrid::applyColumns()
{
    const QScopedValueRollback<bool> layingOut(m_layingOut, true);
    const DisplayedFieldFlags &displayed = m_context.app.DisplayedFields;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const bool shown = ColumnShown(i, columnSelection(), displayed, m_kind);
        m_grid->setColumnHidden(i, !shown);
        if (!shown)
            continue;
        // A stored width of 0 means none is remembered; the column is then fitted to its sample
        // text.
        const bool remembered = i < m_columnWidths.size() && m_columnWidths[i] > 0;
        m_grid->setColumnWidth(i, remembered ? TwipsToPixels(m_columnWidths[i], m_grid->logicalDpiX())
                                             : m_grid->fittingColumnWidth(i, ColumnSampleText(i)));
    }
    m_urlGain = 0; // the widths just set are the columns' own
    fillUrlColumn();
}

void frmDataGrid::fillUrlColumn()
{
    if (!m_widthsLoaded || kUrlColumn >= m_model->columnCount())
        return;
    // Qt reports a hidden column's width as 0, so subtracting an old gain from it would give a
    // negative own width.
    if (m_grid->isColumnHidden(kUrlColumn)) {
        m_urlGain = 0;
        return;
    }
    int others = 0;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        if (i != kUrlColumn && !m_grid->isColumnHidden(i))
            others += m_grid->columnWidth(i);
    }
    // The gain is kept apart from the column's own width so that repeated fills do not add up.
    // With a viewport of 800, other columns 500 and own width 200, the gain is 100 and the column
    // 300. If the viewport shrinks to 760, own is 300 - 100 = 200 again, the gain 60 and the
    // column 260.
    const int own = m_grid->columnWidth(kUrlColumn) - m_urlGain;
    const int gain = std::max(0, m_grid->viewport()->width() - others - own);
    const QScopedValueRollback<bool> layingOut(m_layingOut, true);
    m_grid->setColumnWidth(kUrlColumn, own + gain);
    m_urlGain = gain;
}

// Uses the values cached by GetQdat, so reactivating the window needs no new count. The title is
// rebuilt from itself and must keep the text that identifies the kind.
void frmDataGrid::lbDispUp()
{
    setWindowTitle(CaptionWithCount(windowTitle(), m_shownCount));
    const ApplicationState &app = m_context.app;
    m_context.setRecordText(ListStatusText(app.LogPeriod, app.TotalRecords, m_shownCount, m_description));
}

void frmDataGrid::Refresh()
{
    const BusyPointer busy;
    const ViewKind kind = GetQdat();
    m_context.view.CurrentViewKind = kind;
    if (kind == ViewKind::None)
        return;
    const AnalyzerSettings &settings = m_context.settings;
    const SqlCondition target =
        TargetFilter(m_target->choice(), m_target->typedText(), {settings.defHtml0, settings.defHtml1, settings.hpc});
    m_target->rememberTypedText();
    ViewQueryRow &row = m_context.view.ViewQuery(kind);
    bool counted = true;
    // Counting and rebinding are separate steps. m_filter changes only in the second, so a
    // cancelled count leaves the old list and its filter matching.
    const auto count = [&] { counted = countRecords(row, target); };
    const auto rebind = [&] {
        m_filter = JoinViewAndTarget(row.ViewCondition, target);
        bind(ListQuery::FromSelect(ViewSelectQuery(row, target)), row.RecordCount);
    };
    for (const auto &step : {std::function<void()>(count), std::function<void()>(rebind)}) {
        if (RunStep(step) == StepOutcome::Aborted) {
            closeWindow();
            return;
        }
        if (!counted)
            return; // 中止 of the server's count: the list stays as it was
    }
    GridResize();
}

void frmDataGrid::onTally(int index)
{
    ViewState &view = m_context.view;
    view.CurrentViewKind = GetQdat();
    view.TargetChoice = m_target->choice();
    view.TargetText = view.TargetChoice == TargetUrlChoice::SpecifiedUrl ? m_target->typedText() : QString();
    // The pointer is lent for the duration of the signal: directly connected slots finish before
    // emit returns, and clearing it afterwards keeps the shared state from outliving this
    // connection. It is null when the rows come from a server.
    view.ListDatabase = m_db.get();
    emit tallyRequested(index);
    view.ListDatabase = nullptr;
}

void frmDataGrid::onHeadClick(int column)
{
    if ((!m_db && !m_context.server) || column < 0 || column >= m_model->columnCount())
        return;
    ensureColumnTables();
    // Each column has its own toggle: repeated clicks on one header sort ascending, descending,
    // ascending, while a column not clicked before starts ascending.
    const Qt::SortOrder order = m_sortToggle[column] == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    m_sortToggle[column] = 1 - m_sortToggle[column];
    GridSort(order, m_model->headerData(column, Qt::Horizontal).toString());
}

void frmDataGrid::GridSort(Qt::SortOrder order, const QString &fieldName)
{
    const BusyPointer busy;
    // Sorting works on a copy and reuses m_listRows, since a new order does not change how many
    // records match. After a StepError m_query is still the previous query.
    ListQuery sorted = m_query;
    sorted.SortByField(fieldName, order);
    try {
        bind(sorted, m_listRows);
    } catch (const StepError &error) {
        ShowMsg(kAnalyzerApplication,
                QStringLiteral("ｴﾗｰ:") + QString::number(error.number()) + QLatin1Char(' ') +
                    ErrorReportText(error.description(), error.number()),
                0);
        return;
    }
    GridResize();
}

void frmDataGrid::onColResize(int column, int /*oldSize*/, int newSize)
{
    // A size of 0 must not be stored, because 0 in m_columnWidths stands for no remembered width.
    if (m_layingOut || newSize <= 0 || column < 0 || column >= m_model->columnCount())
        return;
    ensureColumnTables();
    const ViewKind kind = ViewKindFromCaption(windowTitle());
    // A column this view should not show is hidden again, and its remembered width is left alone.
    if (!ColumnShown(column, columnSelection(), m_context.app.DisplayedFields, kind)) {
        const QScopedValueRollback<bool> layingOut(m_layingOut, true);
        m_grid->setColumnHidden(column, true);
        return;
    }
    // The fill is not run for the URL column itself, as it would at once undo a user's narrowing.
    // Changing another column does run it, so the URL column takes up the difference.
    if (column == kUrlColumn) {
        m_urlGain = 0; // a width the user sets is the URL column's own
        m_columnWidths[column] = toTwips(newSize);
        return;
    }
    m_columnWidths[column] = toTwips(newSize);
    fillUrlColumn();
}

void frmDataGrid::ReadColw()
{
    const int columns = m_model->columnCount();
    m_columnWidths.clear();
    for (int i = 0; i < columns; ++i) {
        const double twips = m_context.store.ReadNumber(QLatin1String(settings::kColWidth), ColumnWidthKey(i), 0);
        m_columnWidths.append(int(std::lround(twips)));
    }
    m_sortToggle = QList<int>(columns, 0);
    // Stays false while the model has no columns, so GridResize tries again later and SaveColw
    // does not overwrite the stored widths.
    m_widthsLoaded = columns > 0;
}

void frmDataGrid::SaveColw()
{
    if (!m_widthsLoaded)
        return;
    for (int i = 0; i < m_columnWidths.size(); ++i) {
        // The stretch is taken off before saving: a URL column shown at 300 pixels with a gain of
        // 100 is stored as 200, or 3000 twips at 96 dpi. A hidden column has no usable grid width
        // and keeps its remembered one.
        const int own = m_grid->columnWidth(i) - (i == kUrlColumn ? m_urlGain : 0);
        const int twips = m_grid->isColumnHidden(i) ? m_columnWidths[i] : toTwips(own);
        m_context.store.Write(QLatin1String(settings::kColWidth), ColumnWidthKey(i), QString::number(twips));
    }
}

// Clicks and resizes can come before ReadColw has run, for example after opening minimised. The
// tables only grow here, and new entries mean no remembered width and ascending first.
void frmDataGrid::ensureColumnTables()
{
    const int columns = m_model->columnCount();
    if (m_columnWidths.size() < columns)
        m_columnWidths.resize(columns, 0);
    if (m_sortToggle.size() < columns)
        m_sortToggle.resize(columns, 0);
}

ColumnSelection frmDataGrid::columnSelection() const
{
    return m_panel->Check1->isChecked() ? ColumnSelection::SelectedOnly : ColumnSelection::All;
}

int frmDataGrid::toTwips(int pixels) const
{
    return int(std::lround(PixelsToTwips(pixels, m_grid->logicalDpiX())));
}

bool frmDataGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        hookHost();
    return QWidget::event(event);
}

void frmDataGrid::hookHost()
{
    auto *host = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Returning for an unchanged host prevents a second connection, which would handle each state
    // change twice.
    if (host == m_host)
        return;
    if (m_host)
        disconnect(m_host, nullptr, this, nullptr);
    m_host = host;
    if (m_host)
        connect(m_host, &QMdiSubWindow::windowStateChanged, this, &frmDataGrid::onHostStateChanged);
}

// Inside an MDI area the minimised and maximised states belong to the surrounding subwindow, not
// to this widget.
Qt::WindowStates frmDataGrid::hostState() const
{
    return m_host ? m_host->windowState() : windowState();
}

void frmDataGrid::onHostStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    // The status text is shared between windows, so a list writes its own again on becoming
    // active. After unload it must not, or it would replace the text set there.
    if ((newState & Qt::WindowActive) && !(oldState & Qt::WindowActive) && !m_unloaded)
        lbDispUp();
    const Qt::WindowStates sizeStates = Qt::WindowMinimized | Qt::WindowMaximized;
    // Masking out the other flags means that gaining or losing activation alone does not alter the
    // state stored for new list windows.
    if ((oldState & sizeStates) != (newState & sizeStates))
        updateListWindowState();
}

void frmDataGrid::updateListWindowState()
{
    const Qt::WindowStates state = hostState();
    // Minimised is tested first because Qt allows both flags to be set together.
    if (state & Qt::WindowMinimized)
        m_context.view.ListWindowState = ListWindowShow::Minimised;
    else if (state & Qt::WindowMaximized)
        m_context.view.ListWindowState = ListWindowShow::Maximised;
    else
        m_context.view.ListWindowState = ListWindowShow::Normal;
}

bool frmDataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *target = qobject_cast<QWidget *>(watched);
        // A combo box's open list is a window of its own and keeps its keys.
        if (target && target->window() == window() && previewKey(*target, *static_cast<QKeyEvent *>(event)))
            return true;
    }
    // The viewport is one of the filtered children, so its resizing, by the window or a scroll
    // bar, refits the URL column.
    if (event->type() == QEvent::Resize && watched == m_grid->viewport())
        fillUrlColumn();
    return QWidget::eventFilter(watched, event);
}

bool frmDataGrid::previewKey(const QWidget &target, const QKeyEvent &key)
{
    if (key.key() == Qt::Key_Escape) {
        m_outputCancel = true;
        return false; // the control still sees Esc
    }
    if (!DataGrid::TakesPreviewedKey(target, key))
        return false;
    m_grid->pageKey(key.key());
    return true;
}

// Handles Esc when the window itself has the focus, since the event filter sits on the children
// only, or when a child passes the key on.
void frmDataGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_outputCancel = true;
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmDataGrid::closeEvent(QCloseEvent *event)
{
    unload();
    event->accept();
}

void frmDataGrid::unload()
{
    // Further close events do nothing, so widths are not saved again from a grid whose model has
    // been cleared.
    if (std::exchange(m_unloaded, true))
        return;
    const SettingsBatch batch(m_context.store);
    if (!otherListWindowOpen())
        m_context.setRecordText(QStringLiteral("ｽﾃｰﾀｽ"));
    SaveColw();
    m_model->clear();
    m_db.reset();
    m_target->store();
}

bool frmDataGrid::otherListWindowOpen() const
{
    QMdiArea *area = m_host ? m_host->mdiArea() : nullptr;
    if (!area)
        return false;
    const QList<QMdiSubWindow *> windows = area->subWindowList();
    return std::any_of(windows.begin(), windows.end(), [this](QMdiSubWindow *window) {
        // Leaves out this window and hidden subwindows, so the status text is reset only when no
        // other list is showing.
        return window != m_host && !window->isHidden() && qobject_cast<frmDataGrid *>(window->widget());
    });
}

void frmDataGrid::closeWindow()
{
    // Closing the subwindow also closes the widget inside it, so closeEvent and unload run either
    // way.
    if (m_host)
        m_host->close();
    else
        close();
}

} // namespace quilvo
