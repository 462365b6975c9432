#include "cli/CliCommands.h"
#include <cstdio>
namespace quilvo::cli {
int runDump(const QStringList &) { std::fputs("quilvo-cli dump: not built yet\n", stderr); return 1; }
}
