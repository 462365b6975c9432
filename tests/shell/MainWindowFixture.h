#pragma once
// Shared by the main window tests: a fixture with its own settings and
// directories, and a main window whose open commands only record their calls.
#include "analyzer/shell/frmMain.h"
#include "analyzer/state/ApplicationState.h"
#include "common/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

namespace quilvo::test {

inline const QString kSettings = QStringLiteral("Settings");

class RecordingMain : public frmMain {
public:
    using frmMain::frmMain;
    QStringList opened;      // "log interactive", "mdb command line", ...
    QStringList shellOpened; // what the shell's "Open" was given; nothing really opens
    int endCount = 0;        // immediate ends asked for; the test process goes on

protected:
    void LogOpen(LoadMode mode) override { opened.append(Describe(QStringLiteral("log"), mode)); }
    void MdbOpen(LoadMode mode) override { opened.append(Describe(QStringLiteral("mdb"), mode)); }
    bool OpenWithShell(const QString &target) override
    {
        shellOpened.append(target);
        return true;
    }
    void EndProcess() override { ++endCount; }

private:
    static QString Describe(const QString &kind, LoadMode mode)
    {
        return kind +
               (mode == LoadMode::Interactive ? QStringLiteral(" interactive") : QStringLiteral(" command line"));
    }
};

struct Fixture {
    TestEnvironment env;
    ScriptedPrompt prompt;
    ApplicationState state =
        MakeApplicationState(env.dir() + QStringLiteral("app/"), env.dir() + QStringLiteral("tmp/"), {});
    SettingsStore store{kAnalyzerApplication};

    Fixture()
    {
        QDir().mkpath(state.AppDir);
        QDir().mkpath(state.TempDir);
        // No file dialog at load unless a test asks for it.
        store.Write(kSettings, QStringLiteral("OpenFlg"), QStringLiteral("0"));
    }
    std::unique_ptr<RecordingMain> Open(const QStringList &commandLine = {})
    {
        auto window = std::make_unique<RecordingMain>(state, store, commandLine);
        window->Load();
        // The command line runs queued, once events are processed.
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
        return window;
    }
    QString Stored(const QString &key) const { return store.Read(kSettings, key); }
};

inline QAction *Entry(const QWidget &window, const QString &name)
{
    return window.findChild<QAction *>(name);
}

inline void Touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace quilvo::test
