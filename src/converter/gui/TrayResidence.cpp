#include "converter/gui/TrayResidence.h"
#include "common/SettingsStore.h"
#include "common/gui/WindowCentre.h"
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace quilvo::converter {

TrayResidence::TrayResidence(QWidget &window, QMenu &menu, std::function<bool()> trayAvailable, QObject *parent)
    : QObject(parent), m_window(window), m_menu(menu), m_trayAvailable(std::move(trayAvailable))
{
}

void TrayResidence::Add()
{
    if (m_icon || !m_trayAvailable())
        return;
    m_icon = new QSystemTrayIcon(m_window.windowIcon(), this);
    m_icon->setToolTip(kConverterApplication);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && m_window.isHidden())
            emit showRequested();
    });
    m_icon->show();
}

void TrayResidence::Remove()
{
    delete m_icon;
    m_icon = nullptr;
}

bool TrayResidence::Hide()
{
    if (!m_icon)
        return false;
    // The menu is the icon's only while the window is hidden: the icon
    // ignores the mouse while the settings are on the screen.
    m_icon->setContextMenu(&m_menu);
    m_window.hide();
    return true;
}

void TrayResidence::Show()
{
    if (m_icon)
        m_icon->setContextMenu(nullptr);
    // Centred as at start: a window hidden before it was ever shown has no
    // place of its own, and the window system would put it anywhere.
    CentreOnScreen(m_window);
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

} // namespace quilvo::converter
