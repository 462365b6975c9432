#include "common/AutoStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <utility>

namespace quilvo::platform {
namespace {

#ifdef Q_OS_WIN
const QString kRunKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
#endif

// One argument of an Exec line: quoted when it holds a reserved character,
// with the characters the quotes don't protect escaped.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString escaped;
    bool quote = false;
    for (const QChar c : argument) {
        if (reserved.contains(c))
            quote = true;
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        // A single percent sign introduces a field code in an Exec line, so a literal one is
        // doubled.
        if (c == QLatin1Char('%'))
            escaped += QLatin1Char('%');
        if (c != QLatin1Char('\n'))
            escaped += c;
    }
    return quote ? QLatin1Char('"') + escaped + QLatin1Char('"') : escaped;
}

// A desktop entry's string value: backslashes are escaped once more.
QString desktopString(const QString &value)
{
    // Applied after execArgument, so a path /opt/a$b first becomes "/opt/a\$b" with its quotes and
    // then has two backslashes before the dollar sign. Reading the file undoes the layers in
    // reverse order.
    QString text = value;
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QString AutoStartEntryText(const QString &name, const QString &programPath, const AutoStartLook &look)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
                       .arg(desktopString(name), desktopString(execArgument(programPath)));
    const std::pair<const char *, QString> optional[] = {
        {"Icon", look.icon}, {"Comment", look.comment}, {"Comment[ja]", look.commentJa}};
    for (const auto &[key, value] : optional) {
        if (!value.isEmpty())
            text += QLatin1String(key) + QLatin1Char('=') + desktopString(value) + QLatin1Char('\n');
    }
    return text + QStringLiteral("X-GNOME-Autostart-enabled=true\n");
}

QString AutoStartEntryFile(const QString &name)
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base directory rules say that a relative path is to be ignored, so it is treated
    // like an unset variable.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

#ifdef Q_OS_WIN

bool WriteAutoStart(const QString &name, const QString &programPath, const AutoStartLook & /*look*/)
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.setValue(name, QLatin1Char('"') + QDir::toNativeSeparators(programPath) + QLatin1Char('"'));
    run.sync();
    return run.status() == QSettings::NoError;
}

bool RemoveAutoStart(const QString &name)
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.remove(name);
    run.sync();
    return run.status() == QSettings::NoError;
}

bool HasAutoStart(const QString &name)
{
    return QSettings(kRunKey, QSettings::NativeFormat).contains(name);
}

#else

bool WriteAutoStart(const QString &name, const QString &programPath, const AutoStartLook &look)
{
    const QString path = AutoStartEntryFile(name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(AutoStartEntryText(name, programPath, look).toUtf8());
    return file.commit();
}

bool RemoveAutoStart(const QString &name)
{
    QFile file(AutoStartEntryFile(name));
    return !file.exists() || file.remove();
}

bool HasAutoStart(const QString &name)
{
    return QFileInfo::exists(AutoStartEntryFile(name));
}

#endif

} // namespace quilvo::platform
