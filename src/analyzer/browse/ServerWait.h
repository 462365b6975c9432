#pragma once
// A server's answer awaited without freezing the window: the work runs on a
// thread of its own while the window's events run (the user's input held
// back), with the busy pointer; past a second a small dialog modal over the
// application says that the server is being read and offers 中止, which
// cancels the work (its query killed on the server) and lets the window keep
// what it showed. GUI thread only.
#include <QDialog>
#include <QThread>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quilvo {

class ServerWait : public QDialog {
    Q_OBJECT
public:
    // How long the work runs before the dialog shows.
    static constexpr int kQuietMs = 1000;

    // Runs work, which cancel (called from another thread) ends soon; true when it
    // completed, false when the user stopped it. Rethrows what work threw
    // (StepError: the server's failure, a read timeout among them) unless the
    // user had stopped it. owner: the window the dialog is centred on.
    static bool Run(QWidget *owner, const std::function<void()> &work, const std::function<void()> &cancel);

    QLabel *lbText;
    QProgressBar *PrgBar;
    QPushButton *cmdStop;

    // No close box; Esc is 中止.
    void reject() override;

private:
    explicit ServerWait(QWidget *owner);
    bool m_stopped = false;
    std::function<void()> m_cancel;
    std::unique_ptr<QThread> m_canceller;
};

} // namespace quilvo
