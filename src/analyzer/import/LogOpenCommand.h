#pragma once
// The log-file open command (frmMain.LogOpen): closes the data windows,
// resets the period, takes the files from the file dialog or the command
// line, imports them into the working database with the progress dialog and
// then shows the all-address view; or, given an append target, adds them to
// that store (a connected server's table). GUI thread only.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace quilvo {

class ImportHandler;
class ImportTarget;
class MainWindowHost;
struct ImportOptions;
enum class ImportOutcome;
enum class LoadMode;

// Where an import appends instead of making the working file anew.
struct ImportDestination {
    // The target, made when the import starts. Throws StepError.
    std::function<std::unique_ptr<ImportTarget>()> open;
    // After the import ended, complete or cancelled (the store holds what it
    // held before, or that and every imported row): shows the store's data.
    std::function<void()> publish;
};

class LogOpenCommand {
public:
    explicit LogOpenCommand(MainWindowHost &main, ImportDestination append = {});

    void Run(LoadMode mode);

    // The file dialog's filters, in the order of FileTypInd.
    static const QStringList &FileFilters();
    // The log files chosen in the file dialog titled title (empty when it was
    // cancelled); remembers the filter and folder in the settings.
    static QStringList AskForLogs(MainWindowHost &main, const QString &title);
    // The import's options by the analyzer's state and settings, into databasePath.
    static ImportOptions OptionsOf(MainWindowHost &main, const QString &databasePath);
    // Runs import with the main window disabled and PrgFrm shown, its handler
    // tied to the dialog and ReadCancel, which is cleared after it.
    static void WithProgressDialog(MainWindowHost &main, const std::function<void(ImportHandler &handler)> &import);

private:
    // False when the dialog was cancelled.
    bool ChooseFiles();
    // GetLogText with the main window disabled and PrgFrm shown.
    ImportOutcome Import();
    // Steps after a completed import: names, view, save commands, caption, panel 2.
    void Publish();

    MainWindowHost &m_main;
    ImportDestination m_append;
};

} // namespace quilvo
