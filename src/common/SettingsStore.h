#pragma once
// The per-user settings store: sections of text values under an application
// name (QSettings, one group per section). Not thread-safe: use one store per thread.
#include <QSettings>
#include <QString>

namespace quilvo {

inline const QString kAnalyzerApplication = QStringLiteral("Quilvo(NCSA)");
inline const QString kConverterApplication = QStringLiteral("Quilvo Convert");

class SettingsStore {
public:
    explicit SettingsStore(const QString &applicationName);

    // The stored text, or defaultValue when the key is absent.
    QString Read(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // Creates the section and key when missing; a store that cannot be written
    // loses the value silently.
    void Write(const QString &section, const QString &key, const QString &text);
    // Removes the section with all its keys.
    void Delete(const QString &section);

    // The stored text as a number; absent, empty, non-numeric or non-finite
    // text gives defaultValue. Texts are plain decimal ("1234.5").
    double ReadNumber(const QString &section, const QString &key, double defaultValue) const;
    // As ReadNumber, with a fraction truncated toward zero ("1234.5" gives 1234,
    // "-2.7" gives -2); a value outside the int range gives defaultValue.
    int ReadInt(const QString &section, const QString &key, int defaultValue) const;

private:
    QString key(const QString &section, const QString &name) const;

    QSettings m_settings;
};

} // namespace quilvo
