#pragma once
// The working and merging files in the user's work folder. They are never a
// saved file: refused as a file opened in place and as a save target, copied
// to a name of the user's choice instead, removed at a normal exit; what a
// killed run left is offered for keeping and removed at the next start.
// GUI thread only.
#include "analyzer/state/ApplicationState.h"
#include <QString>

namespace quilvo {

// True when path names the working or the merging file of state.
bool IsWorkingFile(const ApplicationState &state, const QString &path);
// The start of a refusal: path, then "は作業用ﾌｧｲﾙのため、".
QString WorkingFileText(const QString &path);

// Asks for a name (AskSaveTarget) and copies the working file there; the
// copy's path, or empty when cancelled, refused or failed (in the "保存ｴﾗｰ" box).
QString CopyWorkingFileAs(const ApplicationState &state);

// The working and merging files with their journals removed; a working file
// kept for the next start (KeepWorkingFile) stays.
void RemoveWorkingFiles(const ApplicationState &state);

// At start, with the single-instance lock held: a working file with rows that
// a killed run left is offered for keeping (CopyWorkingFileAs), then every
// left-over is removed, except a working file whose keeping was asked for but
// not done (it is offered again at the next start: KeepWorkingFile is set).
void ClearLeftOverWorkingFiles(ApplicationState &state);

} // namespace quilvo
