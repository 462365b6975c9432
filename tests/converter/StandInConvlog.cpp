/*
 * Stands in for convlog.exe with an executable shell script and reads back what that script
 * recorded. The constructor writes the script, so it has to run before the code under test starts
 * a process. Each run of the script then appends to calls.txt and events.txt in its own directory.
 * The query methods read those files afresh on every call, so a later call also sees later runs.
 */
#include "StandInConvlog.h"

#include <QFile>
#include <QTextStream>

namespace quilvo::test {
namespace {

// A file that cannot be opened, as before the first run, gives an empty list.
QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

StandInConvlog::StandInConvlog(const QString &directory, double seconds) : m_directory(directory)
{
    QFile script(directory + QStringLiteral("/convlog.exe"));
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\n"
                                "here=$(dirname \"$0\")\n"
                                "echo begin >> \"$here/events.txt\"\n"
                                "{ printf 'run'; for a in \"$@\"; do printf '\\t%s' \"$a\"; done; printf '\\n'; } "
                                ">> \"$here/calls.txt\"\n"
                                "sleep %1\n"
                                "echo end >> \"$here/events.txt\"\n")
                     .arg(seconds)
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
}

QList<QStringList> StandInConvlog::runs() const
{
    QList<QStringList> result;
    // The line "run, tab, -t, tab, ncsa" becomes {"-t", "ncsa"}: mid(1) drops the leading word.
    for (const QString &line : lines(m_directory + QStringLiteral("/calls.txt")))
        result << line.split(QLatin1Char('\t')).mid(1);
    return result;
}

QStringList StandInConvlog::events() const
{
    return lines(m_directory + QStringLiteral("/events.txt"));
}

} // namespace quilvo::test
