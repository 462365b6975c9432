/*
 * Carries a load command from the question about open windows to the error box. RunLoadCommand
 * closes the data windows, resets the period, gets the files and clears the counts before it calls
 * load. Errors from choosing files onwards pass through RunWithErrorBox, which turns them into a
 * message, so they do not reach the caller.
 */
#include "analyzer/import/CommandSteps.h"
#include "analyzer/state/ApplicationState.h"
#include "analyzer/state/MainWindowHost.h"
#include "analyzer/state/SaveFileText.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include "common/Prompt.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <exception>

namespace quilvo {
namespace {
constexpr int kOkCancelQuestion = 21;
constexpr int kStopOk = 10;

} // namespace

bool CloseDataWindows(MainWindowHost &main)
{
    // Guarded pointers, since closing one window may delete another in the list; a deleted one
    // reads as null and is passed over below.
    QList<QPointer<QMdiSubWindow>> dataWindows;
    for (QMdiSubWindow *window : main.mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->windowTitle().contains(QLatin1String("Quilvo(NCSA)")))
            dataWindows.append(window);
    }
    if (dataWindows.isEmpty())
        return true;
    if (ShowMsg(QStringLiteral("確認"), QStringLiteral("現在作業中のﾃﾞｰﾀを閉じます。"), kOkCancelQuestion) != Ok)
        return false;
    for (auto window = dataWindows.crbegin(); window != dataWindows.crend(); ++window) {
        if (*window)
            (*window)->close();
    }
    return true;
}

void RunLoadCommand(MainWindowHost &main, LoadMode mode, const QString &extension,
                    const std::function<bool()> &chooseFiles, const std::function<void()> &load)
{
    if (!CloseDataWindows(main))
        return;
    main.ResetPeriod();
    ApplicationState &state = main.state();
    RunWithErrorBox(kOpenErrorTitle, [&] {
        // Other modes skip the question and use FileList as it already stands.
        if (mode == LoadMode::Interactive && !chooseFiles())
            return;
        // Only the first name is tested, and anywhere in it: with ".log", access.log.1 passes.
        if (state.FileList.isEmpty() || !state.FileList.first().contains(extension, Qt::CaseInsensitive))
            return;
        // Cleared only once the files are accepted, so a cancelled choice leaves the record count
        // alone.
        state.TotalRecords = 0;
        main.ResetForNewData();
        try {
            load();
        } catch (...) {
            // The record count is gone with the data windows: a view of the
            // earlier data would show a total of 0 beside its own count.
            main.ToolOn(false);
            // Thrown on so that the surrounding RunWithErrorBox still shows it.
            throw;
        }
    });
}

void ShowLoadedState(MainWindowHost &main, qint64 length)
{
    main.EnableSaveCommands();
    main.SetLoadedCaption();
    main.SetSaveFileText(SaveFileText(PathPart(main.state().SaveFileName, PathMode::FileName), length));
}

void RunWithErrorBox(const QString &title, const std::function<void()> &body)
{
    const auto show = [&title](const QString &description, int number) {
        ShowMsg(title,
                ErrorReportText(description, number) + QStringLiteral("(ｴﾗｰｺｰﾄﾞ") + QString::number(number) +
                    QLatin1Char(')'),
                kStopOk);
    };
    try {
        body();
    } catch (const StepError &error) {
        show(error.description(), error.number());
    } catch (const std::exception &error) {
        // Only a StepError carries a number; other standard exceptions are shown with 0.
        show(QString::fromLocal8Bit(error.what()), 0);
    }
}

DisabledWindow::DisabledWindow(QWidget &window) : m_window(window)
{
    m_window.setEnabled(false);
}

// Enables the window whatever its state was before, so two of these must not be nested on one
// window.
DisabledWindow::~DisabledWindow()
{
    m_window.setEnabled(true);
}

} // namespace quilvo
