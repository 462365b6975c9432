#pragma once
// The converter's place in the task tray: the icon with the tip
// "Quilvo Convert" and the tray menu while the settings window is hidden.
// Where the desktop has no tray (offscreen, a bare X server) there is no icon
// and the window stays on the screen instead of vanishing.
#include <QObject>
#include <functional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace quilvo::converter {

class TrayResidence : public QObject {
    Q_OBJECT
public:
    // trayAvailable: whether the desktop shows tray icons, asked when the
    // icon is added (QSystemTrayIcon::isSystemTrayAvailable in the program).
    TrayResidence(QWidget &window, QMenu &menu, std::function<bool()> trayAvailable, QObject *parent);

    // Adds the icon (nothing without a tray).
    void Add();
    // Removes the icon.
    void Remove();
    bool hasIcon() const { return m_icon != nullptr; }
    // Hides the window behind the icon; without an icon the window stays
    // visible. True when the window was hidden.
    bool Hide();
    // Shows the window centred on its screen; the icon then ignores the
    // mouse until Hide.
    void Show();

signals:
    // A left click on the icon while the window is hidden.
    void showRequested();

private:
    QWidget &m_window;
    QMenu &m_menu;
    std::function<bool()> m_trayAvailable;
    QSystemTrayIcon *m_icon = nullptr;
};

} // namespace quilvo::converter
