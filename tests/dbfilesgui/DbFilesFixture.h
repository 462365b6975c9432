#pragma once
// Shared by the database file window tests: the import tests' main window and
// directories, saved database files made by the importer itself, and files
// that are not this analyzer's (another WWW table, no WWW, garbage).
#include "analyzer/import/ImportDriver.h"
#include "analyzer/shell/MainStatusBar.h"
#include "importgui/ImportGuiFixture.h"

namespace quilvo::test {

struct DbFilesFixture : ImportFixture {
    DbFilesFixture() { QDir().mkpath(SavedDir()); }

    QString SavedDir() const { return env.dir() + QStringLiteral("saved/"); }

    // A saved database file saved/name holding one row per minute (address
    // and URL numbered alike, see Line) on day, imported as the analyzer does.
    QString SavedDb(const QString &name, const QList<int> &minutes, int day = 10) const
    {
        QByteArray lines;
        for (int minute : minutes)
            lines += Line(minute, day);
        const QString log = WriteLog(name + QStringLiteral(".log"), lines);
        const QString path = SavedDir() + name;
        ImportHandler quiet;
        const ImportResult result = ImportDriver({path, zone, {}, LineEnding::CrLf}, quiet).GetLogText({log});
        if (result.outcome != ImportOutcome::Completed)
            qFatal("cannot make the saved database");
        return path;
    }

    // A database file saved/name whose only table has fieldCount columns.
    QString ForeignDb(const QString &name, const char *table, int fieldCount) const
    {
        QStringList columns;
        for (int i = 1; i <= fieldCount; ++i)
            columns.append(QStringLiteral("f%1 TEXT").arg(i));
        const QString path = SavedDir() + name;
        sqlite3 *db = nullptr;
        const QByteArray sql =
            QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(table), columns.join(QLatin1Char(','))).toUtf8();
        const bool made = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                          sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!made)
            qFatal("cannot make the foreign database");
        return path;
    }

    // A file saved/name holding bytes.
    QString PlainFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = SavedDir() + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path;
    }

    // The main window after the command line, its all-address view the real one.
    std::unique_ptr<ImportMain> OpenWithView(const QStringList &commandLine)
    {
        auto window = std::make_unique<ImportMain>(state, store, commandLine);
        window->onView = [main = window.get()] { main->frmMain::RunAllAddressView(); };
        window->Load();
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
        return window;
    }
};

inline QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the earlier load left: checked unchanged after a refused or failed command.
struct LoadedSnapshot {
    QString dbName;
    QString saveFileName;
    DataSource dataState;
    QString caption;
    QString panel2;

    static LoadedSnapshot Of(ImportMain &window)
    {
        const ApplicationState &state = window.state();
        return {state.DbName, state.SaveFileName, state.DataState, window.windowTitle(),
                window.statusPanels()->Panel2()};
    }
};

inline void VerifyUnchanged(const LoadedSnapshot &before, ImportMain &window)
{
    const LoadedSnapshot now = LoadedSnapshot::Of(window);
    QCOMPARE(now.dbName, before.dbName);
    QCOMPARE(now.saveFileName, before.saveFileName);
    QCOMPARE(now.dataState, before.dataState);
    QCOMPARE(now.caption, before.caption);
    QCOMPARE(now.panel2, before.panel2);
}

} // namespace quilvo::test
