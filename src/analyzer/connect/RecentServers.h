#pragma once
// The last five servers connected to, newest first, kept in the settings
// section Servers as their location texts (clickhouse://user@host:port/
// database?cluster=NAME): host, port, database, cluster and user, never a
// password.
#include "analyzer/store/ClickHouseClient.h"
#include <vector>

namespace quilvo {

class SettingsStore;

class RecentServers {
public:
    static constexpr int kCapacity = 5;

    // The entries of the section that read as a server's location; others are skipped.
    static RecentServers Load(const SettingsStore &store);
    // Writes every entry in place of the section's.
    void Store(SettingsStore &store) const;

    // endpoint becomes the first entry (its password dropped); the same server
    // (host without regard to letter case, port, database, cluster and user)
    // further down goes, and the oldest past kCapacity.
    void Remember(const ClickHouseEndpoint &endpoint);

    // Passwords always empty.
    const std::vector<ClickHouseEndpoint> &entries() const { return m_entries; }

private:
    std::vector<ClickHouseEndpoint> m_entries;
};

} // namespace quilvo
