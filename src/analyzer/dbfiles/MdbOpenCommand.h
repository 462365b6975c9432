#pragma once
// The database open command (frmMain.MdbOpen): closes the data windows,
// resets the period, takes the files from the file dialog or the command
// line, opens one saved file in place or merges several into the working
// database with the progress dialog, and then shows the all-address view.
// GUI thread only.
#include "analyzer/state/ApplicationState.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace quilvo {

class MainWindowHost;
enum class LoadMode;

class MdbOpenCommand {
public:
    explicit MdbOpenCommand(MainWindowHost &main);

    void Run(LoadMode mode);

    // The file dialog's only filter.
    static QString FileFilter();
    // The proposed save name of a merge: folder (with its trailing separator)
    // + the name part of firstPath with its first ".mdb" (any case) and what
    // follows replaced by ".mdb"; ".mdb" appended when it has none.
    static QString ProposedMergeSaveName(const QString &folder, const QString &firstPath);

private:
    // What a load makes live once its files are read.
    struct Loaded {
        QString dbName;
        QString saveFileName;
        DataSource dataState;
        qint64 length; // for the status text
    };

    // False when the dialog was cancelled.
    bool ChooseFiles();
    // The single file in place; nullopt when it was refused.
    std::optional<Loaded> OpenInPlace(const QString &path);
    // The working file (path) opened through a copy the user names; the
    // merging file refused. nullopt when refused or cancelled.
    std::optional<Loaded> OpenCopyOfWorkingFile(const QString &path);
    // GetLogMdb with the main window disabled and PrgFrm shown; nullopt when
    // nothing is to be shown (cancelled, nothing merged, aborted).
    std::optional<Loaded> Merge();
    // The loaded database becomes the live one; view, save commands, caption, panel 2.
    void Publish(const Loaded &loaded);

    MainWindowHost &m_main;
};

} // namespace quilvo
