#include "converter/gui/ConverterStartUp.h"
#include "common/UtcOffset.h"
#include "common/gui/ShellOpen.h"
#include "converter/ConverterInstance.h"
#include <QApplication>
#include <QSystemTrayIcon>

namespace quilvo::converter {

ConverterStartUp::ConverterStartUp(const QString &lockDirectory)
    : m_instance(lockDirectory), m_store(kConverterApplication)
{
}

ConverterStartUp::~ConverterStartUp() = default;

frmConv *ConverterStartUp::Run(IisEnvironment environment, QString utcOffsetText, ConvServices services)
{
    if (!AcquireConverterInstance(m_instance))
        return nullptr;
    m_window = std::make_unique<frmConv>(m_store, std::move(environment), std::move(utcOffsetText),
                                         std::move(services));
    m_window->Load();
    return m_window.get();
}

ConvServices ProgramServices()
{
    return {{}, &platform::OpenWithShell, &QSystemTrayIcon::isSystemTrayAvailable, &QCoreApplication::quit};
}

int RunConverter(QApplication &app)
{
    // The window hides to the tray and dialogs close while it is hidden: the
    // program ends only through 終了, the tray menu or the close box.
    QApplication::setQuitOnLastWindowClosed(false);
    ConverterStartUp startUp;
    if (!startUp.Run(ReadIisEnvironment(CurrentSystemInfo()), SetUtcOffset(), ProgramServices()))
        return kExitSecondInstance;
    return app.exec();
}

} // namespace quilvo::converter
