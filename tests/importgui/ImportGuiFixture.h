#pragma once
// Shared by the import and database file window tests: a main window with
// its own settings, directories and TMP, log lines in the machine's own zone
// (so the stored times equal the written ones), the progress dialog's
// captions and a look into the working database.
#include "analyzer/import/PrgFrm.h"
#include "analyzer/shell/frmMain.h"
#include "analyzer/state/ApplicationState.h"
#include "common/SettingsStore.h"
#include "common/UtcOffset.h"
#include "support/DatabaseQuery.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace quilvo::test {

// Records the all-address view that a completed load runs; onView may throw.
class ImportMain : public frmMain {
public:
    using frmMain::frmMain;
    int allAddressViews = 0;
    std::function<void()> onView;

    void RunAllAddressView() override
    {
        ++allAddressViews;
        if (onView)
            onView();
    }
};

struct ImportFixture {
    TestEnvironment env;
    ScriptedPrompt prompt;
    ApplicationState state =
        MakeApplicationState(env.dir() + QStringLiteral("app/"), env.dir() + QStringLiteral("tmp/"), {});
    SettingsStore store{kAnalyzerApplication};
    const QString zone = SetUtcOffset();

    ImportFixture()
    {
        QDir().mkpath(state.AppDir);
        QDir().mkpath(state.TempDir);
        QDir().mkpath(env.dir() + QStringLiteral("logs"));
        qputenv("TMP", state.TempDir.toLocal8Bit());
        store.Write(QStringLiteral("Settings"), QStringLiteral("OpenFlg"), QStringLiteral("0"));
    }
    std::unique_ptr<ImportMain> Open(const QStringList &commandLine = {})
    {
        auto window = std::make_unique<ImportMain>(state, store, commandLine);
        window->Load();
        // The command line runs queued, once events are processed.
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
        return window;
    }
    QString WorkingFile() const { return state.TempDir + QLatin1String(kWorkingDbName); }

    // One NCSA line: address and minute n on day (of October 2000).
    QByteArray Line(int n, int day = 10) const
    {
        return QStringLiteral("192.168.0.%1 - - [%2/Oct/2000:13:%3:00 %4] \"GET /p%1.htm HTTP/1.0\" 200 %5\r\n")
            .arg(n)
            .arg(day)
            .arg(n, 2, 10, QLatin1Char('0'))
            .arg(zone)
            .arg(n * 10)
            .toLatin1();
    }
    // Writes bytes to logs/name and returns the path.
    QString WriteLog(const QString &name, const QByteArray &bytes) const
    {
        const QString path = env.dir() + QStringLiteral("logs/") + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path;
    }
};

// The progress dialog's captions, in the order they were set.
class CaptionRecorder : public QObject {
public:
    CaptionRecorder() { qApp->installEventFilter(this); }
    ~CaptionRecorder() override { qApp->removeEventFilter(this); }
    QStringList captions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowTitleChange && watched->objectName() == QLatin1String("PrgFrm"))
            captions.append(static_cast<QWidget *>(watched)->windowTitle());
        return false;
    }
};

// The visible progress dialog, or null.
inline PrgFrm *ProgressDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<PrgFrm *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Presses 中止 as soon as the progress dialog first lets events run, and
// notes whether the main window was disabled then and the button after.
struct CancelPress {
    bool pressed = false;
    bool mainDisabled = false;

    explicit CancelPress(QWidget &main)
    {
        QTimer::singleShot(0, &main, [this, &main] {
            mainDisabled = !main.isEnabled();
            if (PrgFrm *dialog = ProgressDialog()) {
                QTest::mouseClick(dialog->Command1, Qt::LeftButton);
                pressed = !dialog->Command1->isEnabled();
            }
        });
    }
};

// Values of the first column of sql over database (read-only).
using quilvo::test::Query;

inline QStringList StoredUrls(const QString &database)
{
    return Query(database, "SELECT 対象URL FROM WWW ORDER BY rowid");
}

} // namespace quilvo::test
