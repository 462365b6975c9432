#pragma once
// The per-user settings store: sections of text values under an application
// name (QSettings, one group per section). Not thread-safe: use one store per thread.
// Writes stay in memory (visible to every store of the process) until Sync or
// a SettingsBatch ends; the file is then replaced whole, so a crash leaves the
// settings as they were before the batch or after it, never half-written.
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
    // Creates the section and key when missing.
    void Write(const QString &section, const QString &key, const QString &text);
    // Removes the section with all its keys.
    void Delete(const QString &section);
    // Writes what changed to the file; false when it cannot be written (the
    // values then stay in memory only).
    bool Sync();

    // The stored text as a number; absent, empty, non-numeric or non-finite
    // text gives defaultValue. Texts are plain decimal ("1234.5").
    double ReadNumber(const QString &section, const QString &key, double defaultValue) const;
    // As ReadNumber, with a fraction truncated toward zero ("1234.5" gives 1234,
    // "-2.7" gives -2); a value outside the int range gives defaultValue.
    int ReadInt(const QString &section, const QString &key, int defaultValue) const;

private:
    friend class SettingsBatch;
    QString key(const QString &section, const QString &name) const;

    QSettings m_settings;
    int m_batchDepth = 0;
};

// Groups the writes of one window or dialog: one Sync when the outermost
// batch goes (a list written inside a window's batch joins it).
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsStore &store) : m_store(store) { ++m_store.m_batchDepth; }
    ~SettingsBatch()
    {
        if (--m_store.m_batchDepth == 0)
            m_store.Sync();
    }
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;

private:
    SettingsStore &m_store;
};

} // namespace quilvo
