#include "cli/CliCommands.h"
#include <cstdio>
namespace quilvo::cli {
int runImport(const QStringList &) { std::fputs("quilvo-cli import: not built yet\n", stderr); return 1; }
}
