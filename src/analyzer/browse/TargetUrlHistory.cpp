/*
 * Keeps the recent target-URL patterns of each window as a list and moves it between memory and a
 * settings section. Load picks the section by window and reads the numbered keys, Remember puts a
 * new pattern in front through RememberRecent, and Store writes the list back; a remembered
 * pattern reaches the settings only through Store.
 */
#include "analyzer/browse/TargetUrlHistory.h"
#include "analyzer/state/AnalyzerSettings.h"

namespace quilvo {

namespace {

const QString kKeyPrefix = QStringLiteral("URL");

} // namespace

QString TargetUrlHistorySection(TargetUrlWindow window)
{
    switch (window) {
    case TargetUrlWindow::LogList:
        return QString::fromLatin1(settings::kTargetUrl0);
    case TargetUrlWindow::UrlTally:
        return QString::fromLatin1(settings::kTargetUrl3);
    case TargetUrlWindow::ClientUrlTally:
        return QString::fromLatin1(settings::kTargetUrl2);
    case TargetUrlWindow::UrlTimeTally:
        return QString::fromLatin1(settings::kTargetUrl4);
    case TargetUrlWindow::WeekdayHourTally:
        break;
    }
    return QString::fromLatin1(settings::kTargetUrl);
}

TargetUrlHistory::TargetUrlHistory(const QStringList &entries) : m_entries(entries.mid(0, kCapacity)) {}

TargetUrlHistory TargetUrlHistory::Load(const SettingsStore &store, TargetUrlWindow window)
{
    return TargetUrlHistory(ReadList(store, TargetUrlHistorySection(window), kKeyPrefix, kCapacity));
}

void TargetUrlHistory::Store(SettingsStore &store, TargetUrlWindow window) const
{
    WriteList(store, TargetUrlHistorySection(window), kKeyPrefix, m_entries);
}

void RememberRecent(QStringList &entries, const QString &text, int capacity)
{
    if (entries.contains(text, Qt::CaseInsensitive))
        return;
    // Room is made before the insertion: with capacity 10 and ten entries, the list is cut to nine
    // and grows back to ten. capacity must be at least 1.
    if (entries.size() >= capacity)
        entries.resize(capacity - 1);
    entries.prepend(text);
}

} // namespace quilvo
