#pragma once
// Keeps the list of open child windows at the end of the Window menu: one
// entry per child in the order they were opened, the active one ticked;
// choosing an entry activates that child. Rebuilt each time the menu opens.
#include <QList>
#include <QObject>

class QAction;
class QMdiArea;
class QMenu;

namespace quilvo {

class WindowListMenu : public QObject {
    Q_OBJECT
public:
    // menu and area must outlive this object (both belong to the main window, as it does).
    WindowListMenu(QMenu *menu, QMdiArea *area, QObject *parent);

    void Rebuild();

private:
    QMenu *m_menu;
    QMdiArea *m_area;
    QList<QAction *> m_entries; // the separator and the child entries, owned by the menu
};

} // namespace quilvo
