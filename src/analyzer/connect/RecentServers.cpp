/*
 * Holds the recent servers and converts them to and from location texts in the settings. Remember
 * changes only the list in memory, so Store has to follow it for the change to last.
 */
#include "analyzer/connect/RecentServers.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/store/StoreLocation.h"
#include <algorithm>

namespace quilvo {

namespace {

const QString kKeyPrefix = QStringLiteral("Server");

QString Section()
{
    return QString::fromLatin1(settings::kServers);
}

bool SameServer(const ClickHouseEndpoint &a, const ClickHouseEndpoint &b)
{
    return a.host.compare(b.host, Qt::CaseInsensitive) == 0 && a.port == b.port && a.database == b.database &&
           a.cluster == b.cluster && a.user == b.user;
}

} // namespace

RecentServers RecentServers::Load(const SettingsStore &store)
{
    RecentServers recent;
    for (const QString &text : ReadList(store, Section(), kKeyPrefix, kCapacity)) {
        QString error;
        const std::optional<StoreLocation> location = ParseStoreLocation(text, error);
        // A text can also parse as another kind of location; get_if then gives null and the entry
        // is skipped.
        if (const auto *endpoint = location ? std::get_if<ClickHouseEndpoint>(&*location) : nullptr)
            recent.m_entries.push_back(*endpoint);
    }
    return recent;
}

void RecentServers::Store(SettingsStore &store) const
{
    QStringList texts;
    for (const ClickHouseEndpoint &endpoint : m_entries)
        texts.append(ClickHouseLocationText(endpoint));
    WriteList(store, Section(), kKeyPrefix, texts);
}

void RecentServers::Remember(const ClickHouseEndpoint &endpoint)
{
    // Must be a copy: endpoint may refer to an element of entries(), which the erase below would
    // move or destroy.
    ClickHouseEndpoint entry = endpoint;
    entry.password.clear();
    // Erasing first moves a known server to the front: remembering the third of five again still
    // leaves five.
    std::erase_if(m_entries, [&entry](const ClickHouseEndpoint &old) { return SameServer(old, entry); });
    m_entries.insert(m_entries.begin(), entry);
    if (m_entries.size() > std::size_t(kCapacity))
        m_entries.resize(std::size_t(kCapacity));
}

} // namespace quilvo
