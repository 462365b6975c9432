#pragma once
// The analyzer's application state: one copy for the whole run, owned by the
// start-up and handed to the main window; the import, open, merge and save
// commands read and write it.
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/state/NotExtList.h"
#include "common/General.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace quilvo {

// What DbName points at; the stored integers are fixed.
enum class DataSource : int {
    Nothing = 0,     // nothing loaded
    WorkingFile = 1, // DbName is the working file in WorkDir (after an import or a merge)
    SavedFile = 2,   // DbName is a saved database file opened in place
    Server = 3,      // a ClickHouse server is connected; DbName is its location text, no file
};

struct ApplicationState {
    QString AppDir;       // the program's directory, with its trailing separator
    QString DefaultDir;   // save and CSV names default here: AppDir, or the documents folder where AppDir is read-only
    QString TempDir;      // the system's temporary directory; trailing separator
    QString WorkDir;      // holds the working and merging files, this user's only; trailing separator
    QString DbName;       // the database the views read
    QString SaveFileName; // the file that 上書き保存 writes
    DataSource DataState = DataSource::Nothing;
    QString OsName;                             // "WindowsNT", "Windows9x" or empty
    QString ConnectText;                        // the connect text the list windows give their data source
    QString UtcOffsetText;                      // sign and four digits (hhmm)
    std::optional<quilvo::LogPeriod> LogPeriod; // unset until data is loaded
    qint64 TotalRecords = 0;
    // Paths to load, first item at index 0 (no empty item in front).
    QStringList FileList;
    quilvo::NotExtList NotExtList;
    DisplayedFieldFlags DisplayedFields{};
    bool ReadCancel = false; // set by the progress dialog's 中止 button
    // A working file a killed run left, whose keeping the user asked for but
    // did not complete: it stays at exit, to be offered again at the next
    // start, until an import or a merge writes over it.
    bool KeepWorkingFile = false;
};

// The working database's file name inside WorkDir.
inline constexpr char kWorkingDbName[] = "logN.mdb";
// A merge is built here and replaces the working database only when it is
// complete, so a cancelled or failed merge leaves the earlier data in place.
inline constexpr char kMergingDbName[] = "logN-merge.mdb";
// The default save file's name inside DefaultDir.
inline constexpr char kDefaultSaveName[] = "QuilvoN.mdb";

// State at start: AppDir, DefaultDir, SaveFileName, TempDir, WorkDir and DbName
// in that order from the given directories (all with their trailing separator),
// connect text empty. Without workDir the working files lie in tempDir; an
// empty defaultDir is appDir.
ApplicationState MakeApplicationState(const QString &appDir, const QString &tempDir, const QString &osName,
                                      const QString &workDir = {}, const QString &defaultDir = {});
// The same from the platform: the program's directory, the default folder
// chosen for it, TMP/TEMP and the system name, with the working files in workDir.
ApplicationState StartApplicationState(const QString &workDir);

// WorkDir + kWorkingDbName and WorkDir + kMergingDbName.
QString WorkingFilePath(const ApplicationState &state);
QString MergingFilePath(const ApplicationState &state);

} // namespace quilvo
