/*
 * Takes the instance lock, then builds the main window and runs the event loop.
 */
#include "analyzer/shell/StartUp.h"
#include "analyzer/shell/frmMain.h"
#include "common/General.h"
#include "common/Platform.h"
#include <QApplication>

namespace quilvo {

StartUp::StartUp(const QString &lockDirectory) : m_instance(lockDirectory), m_store(kAnalyzerApplication) {}

// Defined here because unique_ptr needs the complete frmMain to delete it.
StartUp::~StartUp() = default;

frmMain *StartUp::Run(ApplicationState state, const QStringList &commandLine)
{
    if (!m_instance.tryAcquire(kInstanceName)) {
        ShowMsg(QStringLiteral("２重起動不可"), QStringLiteral("既に【 Quilvo-N 】は起動しています."), 30);
        return nullptr;
    }
    // The state must be in place first, as the window is built on the member.
    m_state = std::move(state);
    m_main = std::make_unique<frmMain>(m_state, m_store, commandLine);
    m_main->Load();
    return m_main.get();
}

int RunAnalyzer(QApplication &app)
{
    // Lives until exec() returns, so lock and window last as long as the loop.
    StartUp startUp;
    if (!startUp.Run(StartApplicationState(), platform::CommandLineItems()))
        return kExitSecondInstance;
    return app.exec();
}

} // namespace quilvo
