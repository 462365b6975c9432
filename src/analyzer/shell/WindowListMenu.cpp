/*
 * Refills the end of a menu with the area's child windows each time the menu is about to show.
 */
#include "analyzer/shell/WindowListMenu.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace quilvo {

WindowListMenu::WindowListMenu(QMenu *menu, QMdiArea *area, QObject *parent)
    : QObject(parent), m_menu(menu), m_area(area)
{
    connect(m_menu, &QMenu::aboutToShow, this, &WindowListMenu::Rebuild);
}

void WindowListMenu::Rebuild()
{
    // Deleting an action also removes it from the menu; the separator is in the list too, so none
    // is left when no child is open.
    qDeleteAll(m_entries);
    m_entries.clear();
    const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_entries.append(m_menu->addSeparator());
    int number = 0;
    for (QMdiSubWindow *window : windows) {
        ++number;
        // Only 1 to 9 get an access key: "&9 " but "10 ".
        const QString prefix = number < 10 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("%1 ").arg(number);
        QAction *entry = m_menu->addAction(prefix + window->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(window == m_area->activeSubWindow());
        QMdiArea *area = m_area;
        // With the child as context, the connection ends when the child is destroyed.
        connect(entry, &QAction::triggered, window, [area, window] { area->setActiveSubWindow(window); });
        m_entries.append(entry);
    }
}

} // namespace quilvo
