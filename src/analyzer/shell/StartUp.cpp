#include "analyzer/shell/StartUp.h"
#include "analyzer/dbfiles/WorkingFiles.h"
#include "analyzer/shell/frmMain.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include "common/Platform.h"
#include "common/UserWorkDir.h"
#include <QApplication>

namespace quilvo {
namespace {
constexpr int kStopOk = 10;

// The user's work folder; empty with reason (the error report's words) when it is refused.
QString WorkDirOrReason(QString &reason)
{
    try {
        return platform::UserWorkDirIn(platform::TempDir(platform::AppDir()));
    } catch (const StepError &error) {
        reason = ErrorReportText(error.description(), error.number());
        return {};
    }
}
} // namespace

StartUp::StartUp(const QString &lockDirectory) : m_instance(lockDirectory), m_store(kAnalyzerApplication) {}

// Defined here because unique_ptr needs the complete frmMain to delete it.
StartUp::~StartUp() = default;

frmMain *StartUp::Run(ApplicationState state, const QStringList &commandLine)
{
    if (!m_instance.tryAcquire(kInstanceName)) {
        ShowMsg(QStringLiteral("２重起動不可"), QStringLiteral("既に【 Quilvo-N 】は起動しています."), 30);
        return nullptr;
    }
    m_state = std::move(state);
    // Safe now: the folder is this user's and no other instance uses it.
    ClearLeftOverWorkingFiles(m_state);
    m_main = std::make_unique<frmMain>(m_state, m_store, commandLine);
    m_main->Load();
    return m_main.get();
}

int RunAnalyzer(QApplication &app)
{
    QString reason;
    const QString workDir = WorkDirOrReason(reason);
    if (workDir.isEmpty()) {
        ShowMsg(QStringLiteral("起動ｴﾗｰ"),
                QStringLiteral("作業用ﾌｫﾙﾀﾞを使えないため、起動できません。\r\n") + reason, kStopOk);
        return kExitNoWorkDir;
    }
    // The lock lies beside the working files, so one lock guards them.
    StartUp startUp(workDir);
    if (!startUp.Run(StartApplicationState(workDir), platform::CommandLineItems()))
        return kExitSecondInstance;
    return app.exec();
}

} // namespace quilvo
