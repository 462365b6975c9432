#include "analyzer/shell/CommandLineFiles.h"
#include "common/General.h"

namespace quilvo {
namespace {
// Separators of the command line: space, tab and NUL.
constexpr int kCommandLineSeparators = -2;
} // namespace

CmdFiles GetCmdFiles(const QString &commandLine, QStringList &fileList)
{
    fileList.clear();
    // SplitList reads the process's own command line for an empty text; an
    // empty command line names nothing.
    if (commandLine.isEmpty())
        return CmdFiles::None;
    QStringList items;
    const int count = SplitList(items, commandLine, kCommandLineSeparators);
    CmdFiles result = CmdFiles::None;
    for (int i = 1; i <= count; ++i) {
        QString item = items.at(i);
        const QString found = FindFileName(item);
        if (!found.isEmpty()) {
            item = PathPart(item, PathMode::Directory) + found;
            const QString upper = item.toUpper();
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
