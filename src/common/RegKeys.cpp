/*
 * Looks up one registry value and reduces it to text, taking it from the Windows registry or, on
 * other systems, from an INI file picked by root. The Windows build decodes the returned bytes by
 * their registry type. The other build turns the key path into a QSettings group and passes the
 * stored text to RegValueFromIniText, which decodes regedit's notation. Failures come back as an
 * empty text in both builds, so a caller cannot tell a missing value from an empty string.
 */
#include "common/RegKeys.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace quilvo::platform {
namespace {

// A string value cut at its first NUL, as a C string reader would see it.
QString cutAtNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// "xx,xx,..." bytes of a hex(1)/hex(2) export: UTF-16LE text.
QString utf16FromHexBytes(const QString &bytes)
{
    // For example "41,00,42,00,00,00" gives six bytes, read as three UTF-16 units; the cut at the
    // NUL then leaves "AB".
    QByteArray data;
    for (const QString &item : bytes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = item.trimmed().toUInt(&ok, 16);
        // One item that is not a hex byte discards the whole value, so a partly decoded string is
        // never returned.
        if (!ok || value > 0xFF)
            return {};
        data.append(char(value));
    }
    return cutAtNul(QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()), data.size() / 2));
}

#ifndef Q_OS_WIN
QSettings::Scope scopeOf(RegRoot root)
{
    return root == RegRoot::LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
}

QString rootName(RegRoot root)
{
    return root == RegRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE") : QStringLiteral("HKEY_CURRENT_USER");
}
#endif

} // namespace

QString RegValueFromIniText(const QString &iniText)
{
    const QString text = iniText.trimmed();
    if (text.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        // The prefix is six characters long; "dword:0000001f" leaves "0000001f" and gives "31".
        const QString digits = text.mid(6);
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        // The length test also refuses nine or more digits whose leading zeros would keep the
        // number in range.
        return ok && digits.size() <= 8 ? QString::number(value) : QString();
    }
    // hex(1) and hex(2) are strings and expandable strings in byte form.
    for (const QLatin1String prefix : {QLatin1String("hex(1):"), QLatin1String("hex(2):")}) {
        if (text.startsWith(prefix, Qt::CaseInsensitive))
            return utf16FromHexBytes(text.mid(prefix.size()));
    }
    // This test has to follow the loop above, because "hex(" would match the two string forms as
    // well.
    if (text.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("hex("), Qt::CaseInsensitive))
        return {};
    // The untrimmed text is used here, since blanks around a plain string belong to its value.
    return cutAtNul(iniText);
}

#ifdef Q_OS_WIN

QString RegistryStandInFile(RegRoot)
{
    return {};
}

QString ReadRegValue(RegRoot root, const QString &subKey, const QString &valueName)
{
    HKEY key = nullptr;
    // Read rights only: asking for write rights would make IIS look absent to
    // a user who may read but not change its parameters.
    if (::RegOpenKeyExW(root == RegRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                        reinterpret_cast<const wchar_t *>(subKey.utf16()), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    // Data longer than this buffer makes the query fail, so such a value reads as empty.
    BYTE buffer[1024] = {};
    DWORD size = sizeof(buffer);
    DWORD type = REG_NONE;
    const LONG status = ::RegQueryValueExW(key, reinterpret_cast<const wchar_t *>(valueName.utf16()), nullptr, &type,
                                           buffer, &size);
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return {};
    // The size is in bytes, hence the division; a stored string may or may not include its
    // terminating NUL, and the cut copes with both.
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        return cutAtNul(QString::fromWCharArray(reinterpret_cast<const wchar_t *>(buffer), size / sizeof(wchar_t)));
    if (type == REG_DWORD && size >= sizeof(DWORD))
        return QString::number(*reinterpret_cast<const DWORD *>(buffer));
    return {};
}

#else

QString RegistryStandInFile(RegRoot root)
{
    return QSettings(QSettings::IniFormat, scopeOf(root), QStringLiteral("Quilvo"), rootName(root)).fileName();
}

QString ReadRegValue(RegRoot root, const QString &subKey, const QString &valueName)
{
    const QSettings settings(RegistryStandInFile(root), QSettings::IniFormat);
    QString group = subKey;
    // QSettings separates groups with a slash, so "SOFTWARE\A" must become "SOFTWARE/A" to be
    // found.
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QVariant value = settings.value(group + QLatin1Char('/') + valueName);
    if (!value.isValid())
        return {};
    // regedit's byte lists hold commas, which QSettings reads as a list.
    if (value.typeId() == QMetaType::QStringList)
        return RegValueFromIniText(value.toStringList().join(QLatin1Char(',')));
    return RegValueFromIniText(value.toString());
}

#endif

} // namespace quilvo::platform
