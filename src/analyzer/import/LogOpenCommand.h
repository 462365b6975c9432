#pragma once
// The log-file open command (frmMain.LogOpen): closes the data windows,
// resets the period, takes the files from the file dialog or the command
// line, imports them into the working database with the progress dialog and
// then shows the all-address view. GUI thread only.
#include <QString>
#include <QStringList>

namespace quilvo {

class MainWindowHost;
enum class ImportOutcome;
enum class LoadMode;

class LogOpenCommand {
public:
    explicit LogOpenCommand(MainWindowHost &main);

    void Run(LoadMode mode);

    // The file dialog's filters, in the order of FileTypInd.
    static const QStringList &FileFilters();
    // The log files chosen in the file dialog titled title (empty when it was
    // cancelled); remembers the filter and folder in the settings.
    static QStringList AskForLogs(MainWindowHost &main, const QString &title);

private:
    // False when the dialog was cancelled.
    bool ChooseFiles();
    // GetLogText with the main window disabled and PrgFrm shown.
    ImportOutcome Import();
    // Steps after a completed import: names, view, save commands, caption, panel 2.
    void Publish();

    MainWindowHost &m_main;
};

} // namespace quilvo
