#pragma once
// Work that must not freeze the windows (a server's query, a copy of its
// rows): it runs on a thread of its own while this thread's event loop runs,
// with the busy pointer at once and, past a second, the progress dialog, whose
// 中止 asks the work to end through cancelled(). Input to the owner's window
// waits meanwhile. GUI thread only.
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>

class QWidget;

namespace quilvo {

class PrgFrm;

struct BackgroundTaskTexts {
    QString caption; // the dialog's title
    QString heading; // its first line
    QString working; // its second line, followed by the progress count when there is a total
};

class BackgroundTask {
public:
    // owner: the window the dialog is centred on (null: the screen's centre).
    BackgroundTask(QWidget *owner, BackgroundTaskTexts texts);

    // How much there is to do; 0 (the default): a bar that only moves.
    void setTotal(qint64 total) { m_total = total; }
    // The work's progress so far, written from its thread.
    void advance(qint64 done) { m_done.fetch_add(done, std::memory_order_relaxed); }
    // True once 中止 was pressed: the work's cancel check (any thread).
    bool cancelled() const { return m_cancelled.load(); }

    // Runs work on its thread until it returns. True when it ended by
    // itself; false when it ended after 中止 (what it threw then is dropped:
    // it was asked to stop). Anything else it threw is thrown again here.
    bool run(const std::function<void()> &work);

private:
    void showDialog(PrgFrm &dialog) const;
    void showProgress(PrgFrm &dialog) const;

    QWidget *m_owner;
    BackgroundTaskTexts m_texts;
    qint64 m_total = 0;
    std::atomic<qint64> m_done{0};
    std::atomic<bool> m_cancelled{false};
};

} // namespace quilvo
