#pragma once
// The converter's start: one instance per user, the environment read once,
// the settings window loaded.
#include "converter/gui/frmConv.h"
#include "common/SettingsStore.h"
#include "common/SingleInstance.h"
#include <memory>

class QApplication;

namespace quilvo::converter {

// Exit status of a second instance.
inline constexpr int kExitSecondInstance = 1;

class ConverterStartUp {
public:
    // lockDirectory: where the single-instance lock lies (empty: the system's
    // temporary directory).
    explicit ConverterStartUp(const QString &lockDirectory = {});
    ~ConverterStartUp();

    // Refuses a second instance ("２重起動不可", nullptr); otherwise creates and
    // loads the settings window over environment.
    frmConv *Run(IisEnvironment environment, QString utcOffsetText, ConvServices services);

private:
    platform::SingleInstance m_instance;
    SettingsStore m_store;
    std::unique_ptr<frmConv> m_window;
};

// The services of the running program: system clock, the shell's Open, the
// desktop's tray, and the end of the event loop.
ConvServices ProgramServices();

// The program: reads the environment, loads the window and runs the event loop.
int RunConverter(QApplication &app);

} // namespace quilvo::converter
