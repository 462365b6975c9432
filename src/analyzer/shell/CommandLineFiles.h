#pragma once
// The files named on the analyzer's command line.
#include <QString>
#include <QStringList>

namespace quilvo {

// What the last existing item with a known extension asks for; stored values fixed.
enum class CmdFiles : int { None = 0, Log = 1, Mdb = 2 };

// Copies items into fileList, first item at index 0. Each item that matches a
// file is replaced by its directory part followed by the name as found on
// disk; items that match nothing stay as typed. The result is decided by the
// last existing item containing ".LOG" (Log) or ".MDB" (Mdb), upper-cased;
// None when there is none.
CmdFiles GetCmdFiles(const QStringList &items, QStringList &fileList);
// The same for a command-line text split first (space, tab and NUL separate;
// no quoting), as the text of a Windows command line is.
CmdFiles GetCmdFiles(const QString &commandLine, QStringList &fileList);

} // namespace quilvo
