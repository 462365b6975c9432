#pragma once
// The screenshots of the operation guide, taken from the analyzer's own
// windows: a main window over its own temporary settings and directories
// imports the sample log, then every window the guide shows is opened and
// saved as a PNG file. Runs on the GUI thread of a QApplication.
#include "analyzer/state/ApplicationState.h"
#include "common/SettingsStore.h"
#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace quilvo {
class frmMain;
class frmDataGrid;
} // namespace quilvo

namespace quilvo::guide {

class ScreenTour {
public:
    // workDir: an empty directory for the settings, logs and database;
    // outDir: where the pictures go.
    ScreenTour(const QString &workDir, const QString &outDir);
    ~ScreenTour();

    // Takes every picture; false when one could not be taken (see errors()).
    bool Run();
    const QStringList &errors() const { return m_errors; }

private:
    bool Prepare();
    void ShootProgress();
    void ShootMainWindow();
    void ShootMenus();
    void ShootTallies(frmDataGrid &list);
    void ShootDialogs();
    // Saves picture as outDir/name.png; a null picture is an error.
    void Save(const QImage &picture, const QString &name);
    // Takes window's picture as name, which must not show the work folder:
    // a reader's screen never shows the build's temporary paths.
    void SaveWindow(QWidget &window, const QString &name);
    void CheckNoWorkPath(const QWidget &window, const QString &name);
    void SaveModal(const QString &name, const std::function<void()> &open);

    QString m_workDir;
    QString m_outDir;
    QString m_logPath;
    ApplicationState m_state;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<frmMain> m_main;
    QStringList m_errors;
};

} // namespace quilvo::guide
