/*
 * Keeps one server's connection and list, and hands out functions that open further stores from a
 * copied endpoint.
 */
#include "analyzer/shell/ServerSession.h"
#include "analyzer/browse/ServerList.h"
#include "analyzer/store/ClickHouseStore.h"

namespace quilvo {

ServerSession::ServerSession(ServerConnection connection, std::unique_ptr<ServerList> list)
    : m_connection(std::move(connection)), m_list(std::move(list))
{
}

// Defined here because unique_ptr needs the complete ServerList to delete it, and the header only
// declares that class.
ServerSession::~ServerSession() = default;

ClickHouseEndpoint ServerSession::endpoint(int timeoutSeconds) const
{
    // A copy, so the session's own timeouts stay as they were. With a connect timeout of 10 s,
    // timeoutSeconds 5 lowers it to 5, while 30 leaves it at 10.
    ClickHouseEndpoint endpoint = m_connection.endpoint;
    endpoint.readTimeout = std::chrono::seconds(timeoutSeconds);
    // Connecting waits no longer than an answer would.
    endpoint.connectTimeout = std::min(endpoint.connectTimeout, endpoint.readTimeout);
    return endpoint;
}

ServerSession::StoreOpener ServerSession::storeOpener(int timeoutSeconds) const
{
    return [endpoint = endpoint(timeoutSeconds)](const CancelCheck &check) {
        return OpenClickHouseStore(endpoint, check);
    };
}

StoreTalliesOpener ServerSession::talliesOpener(int timeoutSeconds) const
{
    return [open = storeOpener(timeoutSeconds)](const CancelCheck &check) -> std::unique_ptr<StoreTallies> {
        return open(check);
    };
}

} // namespace quilvo
