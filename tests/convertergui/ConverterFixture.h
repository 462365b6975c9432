#pragma once
// Shared by the converter window tests: own settings and directories, an IIS
// environment made of temporary directories, and a stand-in convlog.exe (a
// shell script) that records each run's arguments between "start" and "end".
#include "common/SettingsStore.h"
#include "converter/IisEnvironment.h"
#include "converter/gui/frmConv.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

namespace quilvo::test {

inline const QString kConvSection = QStringLiteral("Settings");

// Writes an executable stand-in convlog.exe into directory that appends its
// run to record. Each run takes a moment, so runs that overlapped would
// interleave their lines.
inline bool WriteStandInConvlog(const QString &directory, const QString &record)
{
    QDir().mkpath(directory);
    QFile script(directory + QStringLiteral("/convlog.exe"));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\n"
                 "echo start >> '" + record.toUtf8() + "'\n"
                 "for a in \"$@\"; do echo \"$a\" >> '" + record.toUtf8() + "'; done\n"
                 "sleep 0.1\n"
                 "echo end >> '" + record.toUtf8() + "'\n");
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The runs recorded: one list of arguments per run; a run whose lines are
// not enclosed in its own start and end (an overlap) gives an empty list.
inline QList<QStringList> RecordedRuns(const QString &record)
{
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> runs;
    QStringList current;
    bool open = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line == QLatin1String("start")) {
            if (open)
                return runs << QStringList();
            open = true;
            current.clear();
        } else if (line == QLatin1String("end")) {
            runs.append(current);
            open = false;
        } else {
            current.append(line);
        }
    }
    return runs;
}

struct ConverterFixture {
    TestEnvironment env;
    ScriptedPrompt prompt;
    const QString root = env.path();
    const QString installDir = root + QStringLiteral("/inetsrv");
    const QString logDir = root + QStringLiteral("/logs");
    const QString record = root + QStringLiteral("/convlog.record");
    IisEnvironment environment;
    QDateTime now{QDate(2003, 4, 15), QTime(10, 0)};
    bool trayAvailable = false;
    int ends = 0;
    QStringList opened;
    SettingsStore store{kConverterApplication};

    ConverterFixture()
    {
        QDir().mkpath(logDir);
        QDir().mkpath(root + QStringLiteral("/app"));
        WriteStandInConvlog(installDir, record);
        // Autostart entries land here, not in the user's session.
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
        environment.system = {root + QStringLiteral("/app"), QStringLiteral("NT"), 5, 2,
                              root + QStringLiteral("/win"), root + QStringLiteral("/win/system32")};
        environment.iisVersion = 5;
        environment.iisInstallDir = installDir;
        environment.iisLogDir = logDir;
    }

    converter::ConvServices Services()
    {
        return {[this] { return now; },
                [this](const QString &target) {
                    opened.append(target);
                    return true;
                },
                [this] { return trayAvailable; }, [this] { ++ends; }};
    }

    std::unique_ptr<converter::frmConv> Open()
    {
        auto window = std::make_unique<converter::frmConv>(store, environment, QStringLiteral("+0900"), Services());
        window->Load();
        return window;
    }

    void Store(const QString &key, const QString &value) { store.Write(kConvSection, key, value); }
    QString Stored(const QString &key) const { return store.Read(kConvSection, key); }
    // Settings confirmed before: a type of the IIS4 list, the IIS locations.
    void StoreConfirmed(int convTyp, int convTimTp)
    {
        Store(QStringLiteral("convtyp"), QString::number(convTyp));
        Store(QStringLiteral("loglocate"), logDir);
        Store(QStringLiteral("convlocate"), logDir + QStringLiteral("/convlog"));
        Store(QStringLiteral("convtimtp"), QString::number(convTimTp));
        Store(QStringLiteral("exelocate"), installDir);
        store.Sync();
    }
};

} // namespace quilvo::test
