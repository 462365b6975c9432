/*
 * Takes pictures of widgets and collects their texts. For a modal window, whose opening call
 * blocks, GrabModal starts a timer first; it fires inside the window's event loop, grabs the
 * window and closes it, which lets open return.
 */
#include "guide/ModalGrab.h"
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace quilvo::guide {
namespace {
constexpr int kPollMilliseconds = 10;
} // namespace

QImage GrabSettled(QWidget &widget)
{
    // Handling one event can post another, such as a repaint after a layout, hence several rounds.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return widget.grab().toImage();
}

QStringList ShownTexts(const QWidget &window)
{
    QStringList texts{window.windowTitle()};
    for (const QWidget *child : window.findChildren<QWidget *>()) {
        if (const auto *label = qobject_cast<const QLabel *>(child))
            texts.append(label->text());
        else if (const auto *box = qobject_cast<const QLineEdit *>(child))
            texts.append(box->text());
        if (!child->toolTip().isEmpty())
            texts.append(child->toolTip());
    }
    return texts;
}

QImage GrabModal(const std::function<void()> &open, const std::function<void(QWidget &)> &inspect)
{
    QImage picture;
    QTimer poll;
    poll.setInterval(kPollMilliseconds);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            return;
        // With the poll stopped, only the first modal window is pictured and closed; open must not
        // show another after it.
        poll.stop();
        picture = GrabSettled(*window);
        if (inspect)
            inspect(*window);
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
