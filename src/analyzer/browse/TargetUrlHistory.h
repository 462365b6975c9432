#pragma once
// The history of typed URL patterns of one window: at most ten entries, most
// recent first, no two equal without regard to letter case. Each window keeps
// its own history in its own settings section, keys URL0..URL9.
#include <QString>
#include <QStringList>

namespace quilvo {

class SettingsStore;

// The rule of every typed-name history: unchanged when text is present in
// any letter case; otherwise text becomes the first entry, the last dropping
// out when the list holds capacity entries.
void RememberRecent(QStringList &entries, const QString &text, int capacity);

// The windows that carry a target-URL filter, each with its history section.
enum class TargetUrlWindow { LogList, UrlTally, ClientUrlTally, UrlTimeTally, WeekdayHourTally };

// "TargetURL0" (list window), "TargetURL3", "TargetURL2", "TargetURL4", "TargetURL".
QString TargetUrlHistorySection(TargetUrlWindow window);

class TargetUrlHistory {
public:
    static constexpr int kCapacity = 10;

    TargetUrlHistory() = default;
    explicit TargetUrlHistory(const QStringList &entries); // keeps the first kCapacity

    // The non-empty values of URL0..URL9 of the window's section, in key order.
    static TargetUrlHistory Load(const SettingsStore &store, TargetUrlWindow window);
    // Writes every entry under URL + its position.
    void Store(SettingsStore &store, TargetUrlWindow window) const;

    // RememberRecent with kCapacity.
    void Remember(const QString &text) { RememberRecent(m_entries, text, kCapacity); }

    const QStringList &entries() const { return m_entries; }

private:
    QStringList m_entries;
};

} // namespace quilvo
