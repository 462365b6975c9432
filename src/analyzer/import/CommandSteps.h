#pragma once
// Steps the file commands share (the log open, the database open, the saves):
// closing the data windows before a load, the main window disabled while a
// load runs, the end of a successful load and the command's own error box.
// GUI thread only.
#include <QString>
#include <functional>

class QWidget;

namespace quilvo {

class MainWindowHost;

enum class LoadMode;

// Asks before closing the data windows (every child whose caption lacks the
// program's title) and closes them last loaded first; false when the user
// cancelled the question.
bool CloseDataWindows(MainWindowHost &main);

// The front every load command shares: asks before closing the data windows
// (every child whose caption lacks the program's title) and closes them last
// loaded first; returns to the whole period; takes the files (chooseFiles
// asks for them in the interactive mode, false when cancelled) and stops
// silently when the first does not contain extension (any case); resets
// TotalRecords and the log span; then runs load. Errors after the
// confirmation end the command in the "ｵｰﾌﾟﾝｴﾗｰ" box; an error of load also
// turns the view commands off, as a refused file does.
void RunLoadCommand(MainWindowHost &main, LoadMode mode, const QString &extension,
                    const std::function<bool()> &chooseFiles, const std::function<void()> &load);

// Asks before closing the data windows (every child whose caption lacks the
// program's title) and closes them last opened first: they read the data the
// next command changes. False when the user cancelled; true without asking
// when none is open.
bool CloseDataWindows(MainWindowHost &main);

// After a successful load: the save commands, the caption "Quilvo(NCSA):"
// and status panel 2 for SaveFileName with the given length.
void ShowLoadedState(MainWindowHost &main, qint64 length);

// The error box of the open commands.
inline const QString kOpenErrorTitle = QStringLiteral("ｵｰﾌﾟﾝｴﾗｰ");

// Runs body; an error escaping it ends the command with its error box: title,
// the error in the user's words and "(ｴﾗｰｺｰﾄﾞn)", stop icon, OK.
void RunWithErrorBox(const QString &title, const std::function<void()> &body);

// The main window disabled while a load runs; the progress dialog stays usable.
class DisabledWindow {
public:
    explicit DisabledWindow(QWidget &window);
    ~DisabledWindow();
    DisabledWindow(const DisabledWindow &) = delete;
    DisabledWindow &operator=(const DisabledWindow &) = delete;

private:
    QWidget &m_window;
};

} // namespace quilvo
