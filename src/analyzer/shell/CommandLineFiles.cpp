/*
 * Turns command-line items into a file list and tells which kind of file to open. The text
 * overload splits and passes its items to the list overload, which does the matching.
 */
#include "analyzer/shell/CommandLineFiles.h"
#include "common/General.h"

namespace quilvo {
CmdFiles GetCmdFiles(const QString &commandLine, QStringList &fileList)
{
    // SplitList reads the process's own command line for an empty text; an
    // empty command line names nothing.
    if (commandLine.isEmpty()) {
        fileList.clear();
        return CmdFiles::None;
    }
    QStringList items;
    SplitList(items, commandLine, kCommandLineSeparators);
    // The first item is the program's own name, not a file to open.
    items.removeFirst();
    return GetCmdFiles(items, fileList);
}

CmdFiles GetCmdFiles(const QStringList &items, QStringList &fileList)
{
    fileList.clear();
    CmdFiles result = CmdFiles::None;
    for (QString item : items) {
        const QString found = FindFileName(item);
        if (!found.isEmpty()) {
            item = PathPart(item, PathMode::Directory) + found;
            const QString upper = item.toUpper();
            // .LOG is tested first and anywhere in the path, so old.log.mdb counts as Log. An item
            // without either extension leaves the earlier result standing.
            if (upper.contains(QLatin1String(".LOG")))
                result = CmdFiles::Log;
            else if (upper.contains(QLatin1String(".MDB")))
                result = CmdFiles::Mdb;
        }
        fileList.append(item);
    }
    return result;
}

} // namespace quilvo
