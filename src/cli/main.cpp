// quilvo-cli: scripted imports, merges and exports over the analyzer's core.
#include "cli/CliCommands.h"
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {
const char *usage =
    "usage: quilvo-cli COMMAND [OPTIONS] ...\n"
    "commands:\n"
    "  import   read NCSA log files into a database file (or a ClickHouse server)\n"
    "  merge    merge log database files into one database file (or a server's table, or back)\n"
    "  dump     write the rows of a database file (or a server's) as CSV\n"
    "  tally    count the records of a database file (or a server's) as the tally windows do\n"
    "  export   write a view of a database file (or a server's) to a CSV file as the list window does\n"
    "a server is named clickhouse://[user@]host[:port]/database[?cluster=NAME], its password\n"
    "taken from --password-file FILE or the environment variable QUILVO_CLICKHOUSE_PASSWORD\n"
    "import, tally and export take their defaults from the analyzer's stored options: line ends,\n"
    "exclusions, list columns, private address patterns, default documents and home-page extensions\n"
    "run 'quilvo-cli COMMAND --help' for the options of a command\n";
}

// Picks the command by its first word and returns that command's result as the exit status of the
// process.
int main(int argc, char *argv[])
{
    // The application object must exist before the commands run: arguments() needs it, and so does
    // applicationDirPath(), which MakeViewSetup calls. mid(1) drops the program name.
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        // Requested help is normal output with status 0. A call without arguments is bad usage, so
        // the same text goes to stderr with status 2.
        std::fputs(usage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    // Removes the command word, so each command sees its own arguments from index 0.
    const QString command = args.takeFirst();
    if (command == QLatin1String("import"))
        return quilvo::cli::runImport(args);
    if (command == QLatin1String("merge"))
        return quilvo::cli::runMerge(args);
    if (command == QLatin1String("dump"))
        return quilvo::cli::runDump(args);
    if (command == QLatin1String("tally"))
        return quilvo::cli::runTally(args);
    if (command == QLatin1String("export"))
        return quilvo::cli::runExport(args);
    std::fprintf(stderr, "quilvo-cli: unknown command '%s'\n%s", qPrintable(command), usage);
    return 2;
}
