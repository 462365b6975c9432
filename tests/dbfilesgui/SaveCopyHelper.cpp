// Copies a file with the save's safe copy, so that a test can kill the copy
// midway in a process of its own. Usage: savecopy_helper SOURCE TARGET
#include "analyzer/logdb/SafeFileCopy.h"
#include "common/ErrorReport.h"
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char *argv[])
{
    const QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: savecopy_helper SOURCE TARGET\n", stderr);
        return 2;
    }
    try {
        quilvo::SafeCopyFile(args[1], args[2]);
    } catch (const quilvo::StepError &error) {
        std::fputs(error.description().toLocal8Bit().constData(), stderr);
        return 1;
    }
    return 0;
}
