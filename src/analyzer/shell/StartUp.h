#pragma once
// The analyzer's start: refuses a second instance, sets the application
// state, clears what a killed run left, then creates, loads and shows the
// main window.
#include "analyzer/state/ApplicationState.h"
#include "common/SettingsStore.h"
#include "common/SingleInstance.h"
#include <memory>

class QApplication;

namespace quilvo {

class frmMain;

// The single-instance lock's name.
inline const QString kInstanceName = QStringLiteral("Quilvo-N");

class StartUp {
public:
    // lockDirectory: where the single-instance lock lies; empty means the system's temporary directory.
    explicit StartUp(const QString &lockDirectory = {});
    ~StartUp();

    // The main window, loaded and shown (owned by this object); nullptr when
    // another instance runs, after telling the user so.
    frmMain *Run(ApplicationState state, const QStringList &commandLine);

    ApplicationState &state() { return m_state; }

private:
    platform::SingleInstance m_instance;
    SettingsStore m_store;
    ApplicationState m_state;
    std::unique_ptr<frmMain> m_main;
};

// Process exit status when another instance is already running.
inline constexpr int kExitSecondInstance = 2;
// Process exit status when the user's work folder cannot be used safely.
inline constexpr int kExitNoWorkDir = 3;

// The program: StartUp over the user's work folder, the platform's
// directories and command line, then the event loop. Returns the process
// exit status. Needs a QApplication.
int RunAnalyzer(QApplication &app);

} // namespace quilvo
