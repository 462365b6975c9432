/*
 * Tries three sources in turn and returns the first window found: the modal dialog, the active
 * window, then a scan of the top-level windows.
 */
#include "common/gui/DialogOwner.h"
#include <QApplication>
#include <QWidget>

namespace quilvo {

QWidget *DialogOwner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // The application's main window, else any window on the screen.
    QWidget *owner = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || window->isMinimized() || window->parentWidget() ||
            (type != Qt::Window && type != Qt::Dialog))
            continue;
        // A main window replaces whatever the scan kept before it; another window is taken only
        // while owner is null.
        if (!owner || window->inherits("QMainWindow"))
            owner = window;
    }
    return owner;
}

} // namespace quilvo
