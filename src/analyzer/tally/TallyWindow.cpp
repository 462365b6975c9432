/*
 * Runs a tally for the chosen target URL, shows the result in a grid and keeps the window's size
 * and column widths in the settings. Load fills the controls, restores the size and calls Jiko,
 * which turns the controls into a condition, counts in the database file or on the server, and
 * hands the grid to the model. GridResize then applies a table of base widths, filled once per
 * result; the stretch gain is kept apart from it. m_layingOut tells the code's own width changes
 * from the user's. Closing goes through done, which stores the settings once.
 */
#include "analyzer/tally/TallyWindow.h"
#include "analyzer/browse/DataGrid.h"
#include "analyzer/browse/TargetUrlControls.h"
#include "analyzer/tally/ServerTallyRun.h"
#include "analyzer/tally/TallyGridModel.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/TallyTexts.h"
#include "common/BusyPointer.h"
#include "common/ErrorReport.h"
#include "common/SettingsStore.h"
#include "common/Twips.h"
#include "common/gui/CutTextTips.h"
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace quilvo {

namespace {

const QString kColwPrefix = QStringLiteral("colw");
constexpr int kMaximisedState = 2;

QPushButton *Button(const QString &text, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setToolTip(tip);
    return button;
}

} // namespace

// Members initialise in the order of their declaration, so the combo boxes, the label and the
// button exist before m_target takes them. Load is left to the subclass because it reaches pure
// virtual methods, which cannot be called while this base is still being constructed.
TallyWindow::TallyWindow(BrowseContext &context, const TallyWindowKeys &keys, const QString &caption, QWidget *parent,
                         StoreTalliesOpener server)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      lbYobi(new QLabel(this)), Label1{new QLabel(this), new QLabel(QStringLiteral("対象URL："), this),
                                       new QLabel(QStringLiteral("指定URL："), this)},
      cmbTarget{new QComboBox(this), new QComboBox(this)},
      cmdSh(Button(QStringLiteral("再実行"), TargetRunButtonTip(), this)),
      cmdPrn(Button(QStringLiteral("出力"), QStringLiteral("画面印刷 ＆ ﾃｷｽﾄ出力"), this)),
      cmdCancel(Button(QStringLiteral("閉じる"), QStringLiteral("現在のﾌｫｰﾑを閉じる"), this)), m_context(context),
      m_keys(keys), m_panel(new QWidget(this)), m_grid(new DataGrid(this)), m_model(new TallyGridModel(this)),
      m_target(new TargetUrlControls({cmbTarget[0], cmbTarget[1], Label1[2], cmdSh}, keys.historyWindow,
                                     BoxFocus::AfterActivation, context.store, this)),
      m_server(std::move(server))
{
    setWindowTitle(caption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/tally.svg")));
    setSizeGripEnabled(true);
    lbYobi->setAlignment(Qt::AlignCenter);
    lbYobi->setFrameShape(QFrame::Box);
    lbYobi->setAutoFillBackground(true);
    lbYobi->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    lbYobi->setMargin(3);
    QPalette white = lbYobi->palette();
    white.setColor(QPalette::Window, Qt::white);
    lbYobi->setPalette(white);
    // The box is sized for 16 characters instead of its longest entry, so a long URL in the
    // history does not widen the window.
    cmbTarget[1]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbTarget[1]->setMinimumContentsLength(16);

    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Long URL heads show their start, as the cells do.
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    ShowTipsOnlyWhenCut(*m_grid);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_panel);
    layout->addWidget(m_grid, 1);

    connect(cmdSh, &QPushButton::clicked, this, &TallyWindow::Jiko);
    connect(cmdPrn, &QPushButton::clicked, this, &TallyWindow::outputRequested);
    connect(cmdCancel, &QPushButton::clicked, this, &TallyWindow::reject);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TallyWindow::onHeadClick);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &TallyWindow::onColResize);
}

TallyWindow::~TallyWindow() = default;

void TallyWindow::layOutTwoLines(QWidget *unitList, double panelTwips)
{
    auto *first = new QHBoxLayout;
    first->addWidget(lbYobi, 1);
    if (unitList)
        first->addWidget(unitList);
    first->addWidget(Label1[1]);
    first->addWidget(cmbTarget[0]);
    first->addWidget(cmdSh);
    auto *second = new QHBoxLayout;
    second->addWidget(Label1[0], 1);
    second->addWidget(cmdPrn);
    second->addWidget(cmdCancel);
    second->addWidget(Label1[2]);
    second->addWidget(cmbTarget[1], 1);
    auto *lines = new QVBoxLayout(panel());
    lines->setContentsMargins(4, 4, 4, 4);
    lines->setSpacing(4);
    lines->addLayout(first);
    lines->addLayout(second);
    panel()->setMinimumHeight(TwipsToPixels(panelTwips, logicalDpiY()));
}

void TallyWindow::Load()
{
    const ViewState &view = m_context.view;
    m_target->load(view.TargetChoice, view.TargetText);
    lbYobi->setText(PeriodLine(view.ViewPeriod, view.LogDayCount));
    // Two characters' room each side: drawn on a screen, the period's mixed
    // Japanese and Latin text comes out a little wider than measured.
    lbYobi->setMinimumWidth(lbYobi->sizeHint().width() + 4 * lbYobi->fontMetrics().averageCharWidth());
    // Every control previews the keys the window handles (paging keys, Esc).
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // The size comes before the first run: an abort there ends in done, which stores the present
    // size and would overwrite the kept one.
    loadWindowSize();
    Jiko();
}

void TallyWindow::Jiko()
{
    const BusyPointer busy;
    const SqlCondition filter =
        TallyCondition(m_context.view, currentTarget(),
                       {m_context.settings.defHtml0, m_context.settings.defHtml1, m_context.settings.hpc});
    // Stays empty when the step fails or the server count is cancelled; if the window stays open,
    // the grid shown before remains and the caption is made from its row count.
    std::optional<TallyGrid> result;
    const StepOutcome outcome = RunStep([&] {
        if (m_server) {
            result = countOnServer(filter);
            return;
        }
        TallySource source = TallySource::Of(m_context.view.ListDatabase, m_context.app.DbName);
        result.emplace(RunTally(source, filter));
    });
    // A server's window stays with what it showed: the server may answer again.
    if (outcome == StepOutcome::Aborted && !m_server) {
        // unload runs in here and sets the flag by which the opener skips exec after an abort
        // during Load.
        done(QDialog::Rejected);
        return;
    }
    if (result) {
        // Cleared before the model changes, so size signals of the new columns do not write to the
        // old result's table and GridResize fills a fresh one.
        m_widthsLoaded = false;
        m_layingOut = true;
        m_model->setGrid(std::move(*result));
        // A column whose stored width is 0 is skipped by GridResize and keeps the width set here.
        if (m_keyColumnWidth > 0 && m_model->columnCount() > 0)
            m_grid->setColumnWidth(0, m_keyColumnWidth + (m_stretchColumn == 0 ? m_stretchGain : 0));
        m_layingOut = false;
    }
    GridResize();
    Label1[0]->setText(ResultCaption(m_model->rowCount()));
}

std::optional<TallyGrid> TallyWindow::countOnServer(const SqlCondition &filter)
{
    std::optional<TallyGrid> grid;
    // StoreTally takes the controls' values here, before the count moves to another thread. The
    // lambda refers to locals of this method, so it must have ended when CountOnServer returns.
    const StoreCount count = StoreTally();
    if (!CountOnServer(this, m_server, [&](StoreTallies &store) { grid.emplace(count(store, filter)); }))
        return std::nullopt;
    return grid;
}

TallyTarget TallyWindow::currentTarget()
{
    // Read before the typed text is remembered, so a change that makes to the boxes cannot alter
    // this run's target.
    const TallyTarget target{m_target->choice(), m_target->typedText()};
    m_target->rememberTypedText();
    return target;
}

void TallyWindow::GridResize()
{
    // Column widths wait while the window is minimised; a table still to be filled is then filled
    // at a later activation.
    if (!isMinimized()) {
        if (!m_widthsLoaded) {
            fillColumnTables();
            m_widthsLoaded = true;
        }
        // Otherwise onColResize would take a base of 200 shown with a gain of 30 as a user's width
        // of 230 and clear the gain.
        m_layingOut = true;
        for (size_t i = 0; i < m_columnWidths.size(); ++i) {
            if (m_columnWidths[i] > 0)
                m_grid->setColumnWidth(int(i), m_columnWidths[i] + (int(i) == m_stretchColumn ? m_stretchGain : 0));
        }
        m_layingOut = false;
    }
    if (m_grid->isVisible())
        m_grid->setFocus();
}

void TallyWindow::fillColumnTables()
{
    const int columns = m_model->columnCount();
    // A new result starts over: the first click on a head sorts descending, the next one
    // ascending.
    m_nextSort.assign(size_t(columns), SortDirection::Descending);
    m_columnWidths.assign(size_t(columns), 0);
    for (int i = 0; i < columns; ++i) {
        if (m_keys.widths == ColumnWidthSource::FromGrid) {
            m_columnWidths[size_t(i)] = m_grid->columnWidth(i);
            continue;
        }
        // A missing or non-positive entry gives 0, which leaves the grid's width alone. At 96 dpi
        // 1500 twips become 100 pixels.
        const int twips =
            m_context.store.ReadInt(QString::fromLatin1(settings::kColWidth2), kColwPrefix + QString::number(i), 0);
        m_columnWidths[size_t(i)] = twips > 0 ? TwipsToPixels(twips, m_grid->logicalDpiX()) : 0;
    }
}

void TallyWindow::onHeadClick(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    // m_nextSort is sized together with the widths, so it must match the present columns before it
    // is indexed.
    if (!m_widthsLoaded)
        GridResize();
    SortDirection &next = m_nextSort[size_t(column)];
    const SortDirection direction = next;
    next = direction == SortDirection::Descending ? SortDirection::Ascending : SortDirection::Descending;
    const BusyPointer busy;
    m_model->sortRows(column, direction);
    GridResize();
}

void TallyWindow::onColResize(int column, int /*oldSize*/, int newSize)
{
    if (m_layingOut || !m_widthsLoaded || column < 0 || size_t(column) >= m_columnWidths.size())
        return;
    // storedWidthOf takes a hidden column's width from the table, so size changes while hidden
    // stay out of it.
    if (m_grid->isColumnHidden(column))
        return;
    m_columnWidths[size_t(column)] = newSize;
    // A width the user sets is the stretch column's new base.
    if (column == m_stretchColumn)
        m_stretchGain = 0;
}

void TallyWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The first resize has no valid old size to measure a difference from.
    if (m_stretchColumn < 0 || m_stretchColumn >= m_model->columnCount() || !event->oldSize().isValid())
        return;
    const int before = m_grid->columnWidth(m_stretchColumn);
    const int after = std::max(m_grid->horizontalHeader()->minimumSectionSize(),
                               before + event->size().width() - event->oldSize().width());
    // Counts what the column really took: at 60 pixels with a minimum of 40, a window 50 narrower
    // changes the gain by -20.
    m_stretchGain += after - before;
    m_layingOut = true;
    m_grid->setColumnWidth(m_stretchColumn, after);
    m_layingOut = false;
}

bool TallyWindow::handleKey(int key)
{
    // Esc only raises the flag; taking the key here keeps QDialog from closing the window with it.
    if (key == Qt::Key_Escape) {
        m_outputCancel = true;
        return true;
    }
    if (!DataGrid::IsPagingKey(key))
        return false;
    m_grid->pageKey(key);
    return true;
}

bool TallyWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        const auto *target = qobject_cast<QWidget *>(watched);
        // A combo box's open list is a window of its own and keeps its keys.
        const bool ownControl = target && target->window() == this;
        // Esc is taken from a control of this window without asking, a paging key just where
        // TakesPreviewedKey allows it; returning true keeps the control from seeing the key.
        if (ownControl && (key.key() == Qt::Key_Escape || DataGrid::TakesPreviewedKey(*target, key)) &&
            handleKey(key.key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TallyWindow::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event->key())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TallyWindow::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && !m_unloaded)
        GridResize();
    return handled;
}

void TallyWindow::loadWindowSize()
{
    const SettingsStore &store = m_context.store;
    const QString section = QString::fromLatin1(settings::kSettings);
    const QRect screen =
        (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Size, place, then state: the centring needs the new size, and a maximised window keeps this
    // geometry to return to. A stored state of 1 opens at normal size.
    resize(TwipsToPixels(store.ReadNumber(section, m_keys.widthKey, m_keys.defaultWidth), logicalDpiX()),
           TwipsToPixels(store.ReadNumber(section, m_keys.heightKey, m_keys.defaultHeight), logicalDpiY()));
    move(screen.center() - rect().center());
    if (store.ReadInt(section, m_keys.stateKey, 0) == kMaximisedState)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TallyWindow::done(int result)
{
    // accept, reject and the title bar's close button arrive here. The settings are stored first,
    // while the window is still shown with its state and widths.
    unload();
    QDialog::done(result);
}

void TallyWindow::unload()
{
    if (std::exchange(m_unloaded, true))
        return;
    const SettingsBatch batch(m_context.store);
    if (m_keys.widths == ColumnWidthSource::Stored)
        storeColumnWidths();
    m_target->store();
    storeWindowSize();
}

void TallyWindow::storeColumnWidths()
{
    for (int i = 0; i < m_model->columnCount(); ++i) {
        m_context.store.Write(QString::fromLatin1(settings::kColWidth2), kColwPrefix + QString::number(i),
                              QString::number(toTwips(storedWidthOf(i))));
    }
}

int TallyWindow::storedWidthOf(int column) const
{
    if (m_grid->isColumnHidden(column))
        return size_t(column) < m_columnWidths.size() ? m_columnWidths[size_t(column)] : 0;
    // A stretch column shown at 230 with a gain of 30 is stored as 200, so window resizes do not
    // add up from one opening to the next.
    return m_grid->columnWidth(column) - (column == m_stretchColumn ? m_stretchGain : 0);
}

void TallyWindow::storeWindowSize()
{
    SettingsStore &store = m_context.store;
    const QString section = QString::fromLatin1(settings::kSettings);
    // Minimised is tested first, as a window can be both. The size is written in the normal state
    // alone, so the last normal size survives.
    const int state = isMinimized() ? 1 : isMaximized() ? kMaximisedState : 0;
    store.Write(section, m_keys.stateKey, QString::number(state));
    if (state != 0)
        return;
    store.Write(section, m_keys.widthKey, QString::number(std::lround(PixelsToTwips(width(), logicalDpiX()))));
    store.Write(section, m_keys.heightKey, QString::number(std::lround(PixelsToTwips(height(), logicalDpiY()))));
}

int TallyWindow::toTwips(int pixels) const
{
    return int(std::lround(PixelsToTwips(pixels, m_grid->logicalDpiX())));
}

} // namespace quilvo
