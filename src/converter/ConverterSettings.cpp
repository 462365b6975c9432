/*
 * Converts the settings between the store's texts and numbers and the typed ConverterSettings.
 * Load and Store use the same section and keys, so a key changed for one must change for the
 * other. Load replaces what it can't use with defaults, while Store writes the fields as they are
 * and leaves the verdict to Sync.
 */
#include "converter/ConverterSettings.h"

#include "common/SettingsStore.h"
#include "converter/TimeEntry.h"

namespace quilvo {
namespace {

using namespace convsettings;

LocationChoice choiceOf(int stored)
{
    return stored != 0 ? LocationChoice::Specified : LocationChoice::Default;
}

QString number(int value)
{
    return QString::number(value);
}

} // namespace

QString StoredTimeText(const QTime &time)
{
    // Without an AM/PM part, H counts 0 to 23 with no leading zero: five past three in the
    // afternoon is "15:05:00".
    return time.toString(QStringLiteral("H:mm:ss"));
}

std::optional<QTime> ParseStoredTime(const QString &text)
{
    return ParseTimeEntry(text);
}

ConverterSettings ConverterSettings::Load(const SettingsStore &store)
{
    const QString section = QString::fromLatin1(kSection);
    auto readInt = [&](const char *key, int defaultValue) {
        return store.ReadInt(section, QString::fromLatin1(key), defaultValue);
    };
    auto readText = [&](const char *key) { return store.Read(section, QString::fromLatin1(key)); };

    ConverterSettings s;
    // Only the lower end is limited: -5 becomes -1, but an index beyond the list passes through.
    s.convTyp = std::max(readInt(kConvTyp, kNoConvType), kNoConvType);
    s.logLocTp = choiceOf(readInt(kLogLocTp, 0));
    s.logLocate = readText(kLogLocate);
    s.convLocTp = choiceOf(readInt(kConvLocTp, 0));
    s.convLocate = readText(kConvLocate);
    s.convTimTp = readInt(kConvTimTp, 0) != 0 ? Timing::NextDay : Timing::Never;
    s.convTime = ParseStoredTime(readText(kConvTime)).value_or(kDefaultConvTime);
    s.exeLocTp = choiceOf(readInt(kExeLocTp, 0));
    s.exeLocate = readText(kExeLocate);
    s.startTp = readInt(kStartTp, 0) != 0;
    return s;
}

bool ConverterSettings::Store(SettingsStore &store) const
{
    const QString section = QString::fromLatin1(kSection);
    auto write = [&](const char *key, const QString &text) { store.Write(section, QString::fromLatin1(key), text); };
    write(kConvTyp, number(convTyp));
    // The enum's numbers are the stored form, so renumbering LocationChoice or Timing would change
    // the meaning of settings already saved.
    write(kLogLocTp, number(int(logLocTp)));
    write(kLogLocate, logLocate);
    write(kConvLocTp, number(int(convLocTp)));
    write(kConvLocate, convLocate);
    write(kConvTimTp, number(int(convTimTp)));
    write(kConvTime, StoredTimeText(convTime));
    write(kExeLocTp, number(int(exeLocTp)));
    write(kExeLocate, exeLocate);
    write(kStartTp, number(startTp ? 1 : 0));
    return store.Sync();
}

} // namespace quilvo
