/*
 * Runs the work on another thread while a local event loop keeps timers and the dialog alive here.
 * The two threads share only the atomic progress count and cancel flag: the work adds to the first
 * and polls the second, while a timer here shows the count. Cancelling only sets the flag, so run
 * returns when the work itself ends.
 */
#include "analyzer/import/BackgroundTask.h"
#include "analyzer/import/LoopThread.h"
#include "analyzer/import/PrgFrm.h"
#include "common/BusyPointer.h"
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace quilvo {

namespace {

// A short task shows only the busy pointer.
constexpr int kDialogDelayMs = 1000;
constexpr int kProgressIntervalMs = 200;

// The owner's window takes no input while the work runs (the dialog does).
class InputPause {
public:
    explicit InputPause(QWidget *owner) : m_window(owner ? owner->window() : nullptr)
    {
        // A window that is already disabled is forgotten, so the destructor does not enable what
        // someone else disabled.
        if (m_window && m_window->isEnabled())
            m_window->setEnabled(false);
        else
            m_window = nullptr;
    }
    ~InputPause()
    {
        if (m_window)
            m_window->setEnabled(true);
    }
    InputPause(const InputPause &) = delete;
    InputPause &operator=(const InputPause &) = delete;

private:
    QWidget *m_window;
};

} // namespace

BackgroundTask::BackgroundTask(QWidget *owner, BackgroundTaskTexts texts) : m_owner(owner), m_texts(std::move(texts)) {}

bool BackgroundTask::run(const std::function<void()> &work)
{
    // Declared before the dialog so that they outlive it: the dialog goes first, then input
    // returns, then the pointer.
    const BusyPointer busy;
    const InputPause pause(m_owner);
    m_done = 0;
    m_cancelled = false;
    QEventLoop loop;
    PrgFrm dialog(m_owner);
    QObject::connect(&dialog, &PrgFrm::cancelRequested, &loop, [this] { m_cancelled = true; });
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, [this, &dialog] { showDialog(dialog); });
    delay.start(kDialogDelayMs);
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, &loop, [this, &dialog] { showProgress(dialog); });
    progress.start(kProgressIntervalMs);

    try {
        RunWhileLoopRuns(loop, work);
    } catch (...) {
        // What the work threw after 中止 is dropped: it was asked to stop.
        if (!m_cancelled)
            throw;
    }
    // False even when the work finished normally after the button was pressed.
    return !m_cancelled;
}

void BackgroundTask::showDialog(PrgFrm &dialog) const
{
    dialog.ShowCentred();
    dialog.setWindowTitle(m_texts.caption);
    dialog.Label2->setText(m_texts.heading);
    // A range of 0 to 0 makes Qt draw a bar that only moves, without a percentage.
    if (m_total <= 0)
        dialog.PrgBar->setRange(0, 0);
    showProgress(dialog);
}

void BackgroundTask::showProgress(PrgFrm &dialog) const
{
    // The progress timer starts ticking at 200 ms, well before the dialog appears at 1000 ms.
    if (!dialog.isVisible())
        return;
    if (m_total <= 0) {
        dialog.Label1->setText(m_texts.working);
        return;
    }
    const qint64 done = m_done.load(std::memory_order_relaxed);
    // 50 done of 200 gives 25; the clamp holds the bar at 100 if the work advances past its total.
    dialog.PrgBar->setValue(int(std::clamp<qint64>(done * 100 / m_total, 0, 100)));
    dialog.Label1->setText(m_texts.working + QStringLiteral("(") + QString::number(done) + QLatin1Char(')'));
}

} // namespace quilvo
