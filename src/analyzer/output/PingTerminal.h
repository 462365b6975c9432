#pragma once
// The terminal emulator a console Ping or Tracert runs in on Linux. Only
// terminals that can run a program from an argument list (no shell) and keep
// their window open after it ends are taken, so the output stays readable.
#include "analyzer/output/PingCommand.h"

namespace quilvo {

struct TerminalCommand {
    QString program;          // path of the terminal
    QStringList leadingArgs;  // before the program to run, e.g. {"-hold", "-e"}
};

// The first of: x-terminal-emulator when it leads to a terminal of the list
// below, konsole, xfce4-terminal, xterm; else x-terminal-emulator of another
// kind with "-e" (its window may close when the program ends); else none.
std::optional<TerminalCommand> FindTerminal(const ExecutableLookup &lookup);

} // namespace quilvo
