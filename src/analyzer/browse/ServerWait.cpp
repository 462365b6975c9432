/*
 * Runs blocking work on a thread of its own while the GUI thread turns nested event loops until
 * that work ends. Run first waits quietly for up to kQuietMs and only then builds the dialog,
 * whose button and Esc lead to reject, which starts the cancel callable on a second thread. The
 * dialog closes when the work thread finishes, not when the user presses the button. Both threads
 * are joined before Run returns, because the work and its captured exception use the stack of Run
 * and its caller.
 */
#include "analyzer/browse/ServerWait.h"
#include "common/BusyPointer.h"
#include "common/SettingsStore.h"
#include "common/gui/WindowCentre.h"
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <exception>
#include <memory>

namespace quilvo {

namespace {
constexpr int kWidth = 360; // pixels; the height follows the contents
} // namespace

ServerWait::ServerWait(QWidget *owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      lbText(new QLabel(QStringLiteral("ｻｰﾊﾞｰからﾃﾞｰﾀを読込中..................."), this)),
      PrgBar(new QProgressBar(this)), cmdStop(new QPushButton(QStringLiteral("中止"), this))
{
    setObjectName(QStringLiteral("ServerWait"));
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    setWindowTitle(kAnalyzerApplication);
    setWindowModality(Qt::ApplicationModal);
    PrgBar->setRange(0, 0); // the server tells no progress: a moving bar
    PrgBar->setTextVisible(false);
    // Keeps Enter from pressing the button by accident; only a click, a key on the focused button
    // or Esc stops the work.
    cmdStop->setAutoDefault(false);
    connect(cmdStop, &QPushButton::clicked, this, &ServerWait::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStop);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbText);
    layout->addWidget(PrgBar);
    layout->addLayout(buttons);
    setFixedSize(kWidth, layout->sizeHint().height());
    if (owner) {
        // Forces the native window into being, since windowHandle() is null before that and
        // setTransientParent needs it.
        winId();
        if (QWindow *ownerWindow = owner->window()->windowHandle())
            windowHandle()->setTransientParent(ownerWindow);
        move(OwnerCentre(*owner) - QPoint(width() / 2, height() / 2));
    }
}

void ServerWait::reject()
{
    // Only the first press counts: a second one would replace m_canceller while its thread may
    // still run. QDialog::reject is not called, so the dialog stays up until the work has really
    // ended.
    if (std::exchange(m_stopped, true))
        return;
    cmdStop->setEnabled(false);
    lbText->setText(QStringLiteral("中止しています..."));
    // A cancel also tells the server to kill the query, which a silent server may not answer for seconds.
    m_canceller.reset(QThread::create(m_cancel));
    m_canceller->start();
}

bool ServerWait::Run(QWidget *owner, const std::function<void()> &work, const std::function<void()> &cancel)
{
    const BusyPointer busy;
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
        // An exception that left the thread function would end the program, so it is carried over
        // to the caller's thread.
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop quiet;
    // Connected before start, so the finish of very short work is queued for the loop and not
    // missed. Work of 400 ms ends the loop here and shows no dialog; work of 3 s leaves it by the
    // timer.
    QObject::connect(thread.get(), &QThread::finished, &quiet, &QEventLoop::quit);
    QTimer::singleShot(kQuietMs, &quiet, &QEventLoop::quit);
    thread->start();
    // The window repaints meanwhile, but takes no input that could change what is read.
    quiet.exec(QEventLoop::ExcludeUserInputEvents);
    bool stopped = false;
    if (!thread->isFinished()) {
        ServerWait dialog(owner);
        dialog.m_cancel = cancel;
        QObject::connect(thread.get(), &QThread::finished, &dialog, &QDialog::accept);
        // Asked again after connecting: a finish before the connection sends no accept, and exec
        // would then never return.
        if (!thread->isFinished())
            dialog.exec();
        stopped = dialog.m_stopped;
        if (dialog.m_canceller && !dialog.m_canceller->isFinished()) {
            // The kill may take the server's time; the windows repaint meanwhile.
            QEventLoop killing;
            QObject::connect(dialog.m_canceller.get(), &QThread::finished, &killing, &QEventLoop::quit);
            if (!dialog.m_canceller->isFinished())
                killing.exec(QEventLoop::ExcludeUserInputEvents);
        }
        if (dialog.m_canceller)
            dialog.m_canceller->wait();
    }
    thread->wait();
    // Joined above, so failure is no longer written to. After a stop the exception is taken as the
    // result of the cancel and dropped; the answer is false even if the work still completed.
    if (failure && !stopped)
        std::rethrow_exception(failure);
    return !stopped;
}

} // namespace quilvo
