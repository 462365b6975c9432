/*
 * Chooses the terminal and the options that go before the tool's path. FindTerminal asks for the
 * system's default first, then walks the table in its order, which is thus the order of
 * preference, and falls back to an unlisted default last. Recognition goes by file name, so the
 * lookup has to return paths with links resolved.
 */
#include "analyzer/output/PingTerminal.h"
#include <QFileInfo>
#include <array>

namespace quilvo {
namespace {

struct KnownTerminal {
    const char *name;
    std::array<const char *, 2> leadingArgs; // keep the window open, then run
};

// The second option must take the rest of the line as program and arguments; xfce4-terminal does
// so with -x, while its -e expects one string.
constexpr std::array<KnownTerminal, 3> kKnownTerminals{{
    {"konsole", {"--hold", "-e"}},
    {"xfce4-terminal", {"--hold", "-x"}},
    {"xterm", {"-hold", "-e"}},
}};

const QString kSystemTerminal = QStringLiteral("x-terminal-emulator");

// The known terminal a path leads to; the distributions' wrappers
// ("xfce4-terminal.wrapper") count as the terminal they wrap.
const KnownTerminal *KnownTerminalOf(const QString &path)
{
    // /usr/bin/xfce4-terminal.wrapper gives the name xfce4-terminal.wrapper and so matches the
    // second entry.
    const QString name = QFileInfo(path).fileName();
    for (const KnownTerminal &terminal : kKnownTerminals) {
        const QString known = QLatin1String(terminal.name);
        if (name == known || name == known + QStringLiteral(".wrapper"))
            return &terminal;
    }
    return nullptr;
}

TerminalCommand CommandOf(const QString &program, const KnownTerminal &terminal)
{
    return {program, {QLatin1String(terminal.leadingArgs[0]), QLatin1String(terminal.leadingArgs[1])}};
}

} // namespace

std::optional<TerminalCommand> FindTerminal(const ExecutableLookup &lookup)
{
    const QString system = lookup(kSystemTerminal);
    if (!system.isEmpty()) {
        // The path found is what gets run, even if it is a wrapper; the table supplies only the
        // options.
        if (const KnownTerminal *known = KnownTerminalOf(system))
            return CommandOf(system, *known);
    }
    for (const KnownTerminal &terminal : kKnownTerminals) {
        const QString path = lookup(QLatin1String(terminal.name));
        if (!path.isEmpty())
            return CommandOf(path, terminal);
    }
    if (!system.isEmpty())
        return TerminalCommand{system, {QStringLiteral("-e")}};
    return std::nullopt;
}

} // namespace quilvo
