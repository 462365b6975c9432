/*
 * Keeps text values in QSettings under "section/name" keys and derives numbers from that text on
 * reading. Numeric reads go through Read and a strict parse, so a value that is absent or unusable
 * ends in the caller's default. Writes and deletions change only the QSettings object until Sync
 * flushes them and reports the resulting status.
 */
#include "common/SettingsStore.h"

#include <QVariant>
#include <cmath>
#include <limits>
#include <optional>

namespace quilvo {
namespace {

std::optional<double> toNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The parse accepts words such as "inf" and "nan", so finiteness needs its own test.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

SettingsStore::SettingsStore(const QString &applicationName)
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quilvo"), applicationName)
{
}

QString SettingsStore::key(const QString &section, const QString &name) const
{
    return section + QLatin1Char('/') + name;
}

QString SettingsStore::Read(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QVariant value = m_settings.value(this->key(section, key));
    // Only an absent key gives the default; a key stored with empty text returns that empty text.
    if (!value.isValid())
        return defaultValue;
    // A hand-edited INI line "a,b" reads back as a list: keep it as the text it was.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void SettingsStore::Write(const QString &section, const QString &key, const QString &text)
{
    m_settings.setValue(this->key(section, key), text);
}

void SettingsStore::Delete(const QString &section)
{
    if (section.isEmpty())
        return; // an empty group name would remove every section
    m_settings.remove(section);
}

bool SettingsStore::Sync()
{
    // The flush comes first because the status reflects write errors only once it has been tried.
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

double SettingsStore::ReadNumber(const QString &section, const QString &key, double defaultValue) const
{
    return toNumber(Read(section, key)).value_or(defaultValue);
}

int SettingsStore::ReadInt(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<double> value = toNumber(Read(section, key));
    if (!value)
        return defaultValue;
    // Truncating before the range test lets "2147483647.5" pass as 2147483647; comparing as double
    // keeps an out-of-range value from reaching the int conversion.
    const double whole = std::trunc(*value);
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return defaultValue;
    return int(whole);
}

} // namespace quilvo
