/*
 * Takes pictures of widgets, even of modal windows whose opening call blocks: GrabModal's timer
 * fires inside that window's event loop, grabs through GrabSettled and closes the window so that
 * open returns.
 */
#include "guide/ModalGrab.h"
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace quilvo::guide {
namespace {
constexpr int kPollMilliseconds = 10;
} // namespace

QImage GrabSettled(QWidget &widget)
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return widget.grab().toImage();
}

QImage GrabModal(const std::function<void()> &open)
{
    QImage picture;
    QTimer poll;
    poll.setInterval(kPollMilliseconds);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            return;
        // Stopped before the grab, because GrabSettled processes events and another tick would
        // re-enter this handler.
        poll.stop();
        picture = GrabSettled(*window);
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    });
    poll.start();
    open();
    return picture;
}

} // namespace quilvo::guide
