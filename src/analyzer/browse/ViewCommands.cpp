/*
 * Opens, replaces, closes and reopens the list windows in the main window's MDI area. RunView
 * builds the condition of a kind and writes it to that kind's ViewQuery row in the shared
 * ViewState; OpenListWindow then loads a new window by kind alone, so the row has to be written
 * first. The switch and the period command close windows and pass the noted kinds to Reopen, which
 * goes through RunView again so that each condition is rebuilt from the current state.
 */
#include "analyzer/browse/ViewCommands.h"
#include "analyzer/browse/PeriodSelection.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/browse/ServerList.h"
#include "analyzer/browse/ServerWait.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/browse/frmKikan.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/state/MainWindowHost.h"
#include "common/BusyPointer.h"
#include "common/ErrorReport.h"
#include "common/Prompt.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

namespace quilvo {

namespace {

// The caption text is the only link between a window and its kind, so a list window's title has to
// contain it for OpenWindow and CloseWindows to find it.
bool IsListWindowOf(const QMdiSubWindow &window, ViewKind kind)
{
    return window.windowTitle().contains(ViewCaptionText(kind));
}

} // namespace

// The last callback asks for the filter at each call instead of keeping a copy, so holders of the
// context see the switch as it stands. It captures this, so it must not be called after the
// commands are gone.
ViewCommands::ViewCommands(MainWindowHost &main, ViewState &view, SettingsStore &store)
    : QObject(&main.hostWindow()), m_main(main), m_context{main.state(),
                                                           view,
                                                           main.settings(),
                                                           store,
                                                           [&main](const QString &text) { main.SetRecordText(text); },
                                                           [this] { return Filter(); }}
{
}

AccessFilter ViewCommands::Filter() const
{
    return m_main.NormalAccessOnly() ? AccessFilter::NormalOnly : AccessFilter::All;
}

QMdiSubWindow *ViewCommands::OpenWindow(ViewKind kind) const
{
    for (QMdiSubWindow *window : m_main.mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        if (IsListWindowOf(*window, kind))
            return window;
    }
    return nullptr;
}

void ViewCommands::RunView(ViewKind kind)
{
    if (QMdiSubWindow *open = OpenWindow(kind)) {
        if (kind != ViewKind::SpecifiedAddress) {
            m_main.mdiArea()->setActiveSubWindow(open);
            return;
        }
        // Closed before the address is asked for, so a cancelled prompt returns without opening a
        // replacement.
        open->close();
    }
    ViewState &view = m_context.view;
    ViewConditionInputs inputs{Filter(), view.PrivateAddressList, {}};
    if (kind == ViewKind::SpecifiedAddress) {
        const std::optional<SpecifiedAddress> answer = AskSpecifiedAddress();
        if (!answer)
            return;
        inputs.specified = *answer;
    }
    const KindCondition built = BuildViewCondition(kind, inputs, view);
    // A refusal returns before the ViewQuery row is overwritten, and no window opens.
    if (built.refusal) {
        ShowNotice(*built.refusal);
        return;
    }
    view.ViewQuery(kind) = ViewQueryRow::ForCondition(built.condition);
    OpenListWindow(kind);
}

std::optional<SpecifiedAddress> ViewCommands::AskSpecifiedAddress()
{
    // A reference, so an accepted address is written back to the settings and handed to the next
    // prompt; without an answer the old one stays.
    QString &siteiIp = m_context.settings.siteiIp;
    const std::optional<SpecifiedAddress> answer =
        ParseSpecifiedAddressAnswer(prompt().input(SpecifiedAddressTitle(), SpecifiedAddressPrompt(), siteiIp));
    if (answer)
        siteiIp = answer->siteiIp;
    return answer;
}

void ViewCommands::OpenListWindow(ViewKind kind)
{
    const BusyPointer busy;
    auto *grid = new frmDataGrid(m_context);
    connect(grid, &frmDataGrid::tallyRequested, this, &ViewCommands::tallyRequested);
    connect(grid, &frmDataGrid::outputRequested, this, [this, grid] { emit outputRequested(*grid); });
    QMdiSubWindow *window = m_main.mdiArea()->addSubWindow(grid);
    // Loaded before it is shown, so a failed or stopped load never appears as a window. Deleting
    // the subwindow deletes the grid inside it too.
    if (!LoadView(*grid, kind)) {
        delete window;
        return;
    }
    ShowInListWindowState(*window);
    if (kind == ViewKind::AllAddresses)
        MeasureScreen(*window);
    // Laid out again now that the window has its shown size.
    grid->GridResize();
    if (!m_main.ToolsEnabled())
        m_main.ToolOn(true);
}

bool ViewCommands::LoadView(frmDataGrid &grid, ViewKind kind)
{
    bool opened = false;
    // RunStep may run the step again after an error, so opened is assigned anew by each run. Done
    // alone is not enough: OpenView can return false without throwing, and the measuring is then
    // left out.
    const StepOutcome outcome = RunStep([&] {
        opened = grid.OpenView(kind);
        if (opened && kind == ViewKind::AllAddresses)
            MeasureAllAddresses();
    });
    return outcome == StepOutcome::Done && opened;
}

void ViewCommands::MeasureAllAddresses()
{
    if (ServerList *server = m_context.server) {
        // A copy of the condition, which the worker thread can read while the GUI thread goes on
        // handling events. period and dayCount are written on that thread and read only once Run
        // has joined it. A StepError that Run rethrows reaches RunStep in LoadView.
        const SqlCondition condition = m_context.view.ViewQuery(ViewKind::AllAddresses).ViewCondition;
        std::optional<LogPeriod> period;
        int dayCount = 0;
        const auto measure = [&] {
            period = server->readPeriod(condition);
            dayCount = server->countDates(condition);
        };
        // 中止 leaves the measures of the last time.
        if (ServerWait::Run(m_main.mdiArea(), measure, [server] { server->cancel(); }))
            ApplyAllAddressMeasures(m_context.view, period, dayCount);
        return;
    }
    const LogDatabase db(m_context.app.DbName, LogAccess::ReadOnly);
    MeasureAllAddressView(db.database(), m_context.view);
}

void ViewCommands::ShowInListWindowState(QMdiSubWindow &window) const
{
    switch (m_context.view.ListWindowState) {
    case ListWindowShow::Normal:
        window.show();
        break;
    case ListWindowShow::Minimised:
        window.showMinimized();
        break;
    case ListWindowShow::Maximised:
        window.showMaximized();
        break;
    }
}

void ViewCommands::MeasureScreen(const QMdiSubWindow &window)
{
    // Twips are 1/1440 inch: 96 dpi gives 15 per pixel, 144 dpi gives 10. The rounding matters at
    // 168 dpi, where 8.57 becomes 9. A frame of 4 pixels at 96 dpi is stored as 60.
    const int twipsPerPixel = qRound(1440.0 / window.logicalDpiX());
    const QStyle *style = window.style();
    ScreenMetrics &metrics = m_context.view.ScreenMetrics;
    metrics.borderWidth = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window) * twipsPerPixel;
    metrics.captionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) * twipsPerPixel;
}

QList<ViewKind> ViewCommands::CloseWindows(std::span<const ViewKind> kinds)
{
    QList<ViewKind> noted;
    // A list of its own, so closing windows does not disturb the loop over it.
    const QList<QMdiSubWindow *> windows = m_main.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
        for (ViewKind kind : kinds) {
            if (IsListWindowOf(**window, kind)) {
                (*window)->close();
                noted.append(kind);
                // One window notes one kind at most, the first in kinds that matches. Two windows
                // of the same kind note it twice, which does no harm because Reopen only asks
                // whether it is contained.
                break;
            }
        }
    }
    return noted;
}

void ViewCommands::Reopen(std::span<const ViewKind> order, const QList<ViewKind> &noted)
{
    // The sequence comes from order, not from the closing order in noted, and a noted kind that
    // order lacks stays closed. Where SpecifiedAddress is reopened, RunView asks for its address
    // again.
    for (ViewKind kind : order) {
        if (noted.contains(kind))
            RunView(kind);
    }
}

void ViewCommands::SwitchChanged(bool)
{
    // The switch's new state is read back by each reopened command; the menu
    // mirror is connected by the main window.
    Reopen(kSwitchReopenOrder, CloseWindows(kSwitchReopenOrder));
}

void ViewCommands::RunPeriod()
{
    const std::optional<LogPeriod> &logPeriod = m_context.app.LogPeriod;
    // Without a log period there are no dates to choose from, so neither the dialog nor the
    // caption is touched.
    if (!logPeriod)
        return;
    bool completed = false;
    {
        frmKikan dialog(m_context.view, *logPeriod, &m_main.hostWindow());
        completed = dialog.exec() == QDialog::Accepted;
    }
    // Set before the check of completed, so the caption matches the stored selection even when the
    // dialog was not accepted.
    m_main.SetCaption(MainCaptionForPeriod(m_context.view.PeriodSelection(), *logPeriod));
    if (!completed)
        return;
    // The windows are closed first, as RunView would only activate one that is still open and
    // leave its old period in place.
    Reopen(kPeriodReopenOrder, CloseWindows(kAllViewKinds));
}

} // namespace quilvo
