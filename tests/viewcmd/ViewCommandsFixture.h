/*
 * Sets up the whole environment of a view test: eight known log rows go through the log writer
 * into a working database, settings are stored, and a main window is loaded on both. A test then
 * works the toolbar through Command and reads the result from the MDI child windows and the view
 * state. Messages pass through the hook prompt to the scripted one, where they can be checked
 * afterwards. Database and settings must be in place before the window loads; the window shares
 * the fixture's state object, so a test can still alter it later.
 */
#pragma once
// Shared by the view command tests: a loaded log database in a temporary
// TempDir, a main window over it, and a prompt that lets a test answer a
// message as it is shown.
#include "analyzer/browse/ViewCommands.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/shell/MainMenus.h"
#include "analyzer/shell/MainToolBar.h"
#include "analyzer/shell/frmMain.h"
#include "analyzer/state/ApplicationState.h"
#include "common/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <functional>
#include <memory>

namespace quilvo::test {

// Forwards to the scripted prompt and lets a test act when a message is
// shown (onMessage may replace the answer).
class MessageHookPrompt final : public Prompt {
public:
    // The prompt installed before is kept and put back by the destructor, so nested prompts must
    // be destroyed in the reverse order of their creation.
    explicit MessageHookPrompt(Prompt &inner) : m_inner(inner), m_previous(installPrompt(this)) {}
    ~MessageHookPrompt() override { installPrompt(m_previous); }
    MessageHookPrompt(const MessageHookPrompt &) = delete;
    MessageHookPrompt &operator=(const MessageHookPrompt &) = delete;

    // Empty by default, which leaves the inner answer as it is; returning nullopt does the same
    // for a single message.
    std::function<std::optional<int>(const QString &title)> onMessage;

    int message(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override
    {
        // The inner prompt is asked first even when its answer is then replaced, so the message is
        // still recorded there and a test can count it.
        const int answer = m_inner.message(title, text, icon, buttons);
        if (onMessage) {
            if (const std::optional<int> replaced = onMessage(title))
                return *replaced;
        }
        return answer;
    }
    std::optional<QString> input(const QString &title, const QString &label, const QString &value) override
    {
        return m_inner.input(title, label, value);
    }
    OpenFileAnswer openFiles(const OpenFileRequest &request) override { return m_inner.openFiles(request); }
    QString saveFile(const OpenFileRequest &request) override { return m_inner.saveFile(request); }
    void setBusy(bool busy) override { m_inner.setBusy(busy); }

private:
    Prompt &m_inner;
    Prompt *m_previous;
};

struct FixtureRow {
    const char *address;
    const char *time;
    const char *status;
};

// Sat 6 .. Sat 13 January 2024; no record on the 11th and 12th.
inline constexpr FixtureRow kRows[] = {
    {"192.168.1.5", "2024-01-06 10:00:00", "200 OK"},            // Sat
    {"10.0.0.1", "2024-01-06 23:59:59", "404 Not Found"},        // Sat
    {"203.0.113.9", "2024-01-07 00:00:00", "200 OK"},            // Sun
    {"192.168.20.7", "2024-01-07 12:00:00", "500 Server Error"}, // Sun
    {"172.16.5.5", "2024-01-08 08:00:00", "304 Not Modified"},   // Mon
    {"172.16.0.1", "2024-01-09 09:00:00", "200 OK"},             // Tue
    {"10.1.2.3", "2024-01-10 10:00:00", "403 Forbidden"},        // Wed
    {"198.51.100.1", "2024-01-13 18:00:00", "200 OK"},           // Sat
};

// Member order matters: main comes last and so is destroyed first, while the state, the store and
// the prompts it works with still exist.
struct ViewFixture {
    TestEnvironment env;
    ScriptedPrompt scripted;
    MessageHookPrompt prompt{scripted};
    // The trailing slashes are needed, as file names are appended directly to TempDir.
    ApplicationState state =
        MakeApplicationState(env.dir() + QStringLiteral("app/"), env.dir() + QStringLiteral("tmp/"), {});
    SettingsStore store{kAnalyzerApplication};
    std::unique_ptr<frmMain> main;

    // listWindowState: the stored CWinSize (0 normal, 1 minimised, 2 maximised).
    explicit ViewFixture(int listWindowState = 0)
    {
        QDir().mkpath(state.AppDir);
        QDir().mkpath(state.TempDir);
        store.Write(QStringLiteral("Settings"), QStringLiteral("OpenFlg"), QStringLiteral("0"));
        store.Write(QStringLiteral("Settings"), QStringLiteral("CWinSize"), QString::number(listWindowState));
        store.Write(QStringLiteral("PrivateIP"), QStringLiteral("IP0"), QStringLiteral("192.168.*"));
        store.Write(QStringLiteral("PrivateIP"), QStringLiteral("IP2"), QStringLiteral("10.*"));
        LoadDatabase();
        main = std::make_unique<frmMain>(state, store, QStringList());
        main->Load();
    }

    void LoadDatabase()
    {
        state.DbName = state.TempDir + QLatin1String(kWorkingDbName);
        MakeLogMdb(state.DbName);
        {
            // The inner block ends the writer's life before MakeLogIndex works on the same file.
            LogTableWriter writer(state.DbName);
            for (const FixtureRow &f : kRows) {
                LogRow row;
                row.clientAddress = f.address;
                row.accessTime = f.time;
                row.status = f.status;
                row.url = "/index.htm";
                writer.append(row);
            }
        }
        state.LogPeriod = MakeLogIndex(state.DbName);
        state.TotalRecords = std::size(kRows);
        state.DataState = DataSource::WorkingFile;
    }

    // Creation order, unlike stacking order, does not change with the focus, so a test can tell by
    // index which window was opened first.
    QList<QMdiSubWindow *> Windows() const { return main->mdiArea()->subWindowList(QMdiArea::CreationOrder); }
    QStringList Captions() const
    {
        QStringList captions;
        for (const QMdiSubWindow *window : Windows())
            captions.append(window->windowTitle());
        return captions;
    }
    QMdiSubWindow *Window(ViewKind kind) const { return main->viewCommands().OpenWindow(kind); }
    qint64 Count(ViewKind kind) const { return main->viewState().ViewQuery(kind).RecordCount; }
    // Toolbar command 0..5, enabled first as after a load.
    void Command(int index)
    {
        // click() does nothing on a disabled button, and the commands are still off before the
        // first view.
        main->ToolOn(true);
        main->toolBar()->ToolCmd[size_t(index)]->click();
    }
};

} // namespace quilvo::test
