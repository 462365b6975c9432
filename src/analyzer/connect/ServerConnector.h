#pragma once
// The check of a ClickHouse server before the analyzer works on it, in steps
// that a window runs off its own thread, asking its question between them on
// its own: inspect; when the table WWW is missing and the user agrees,
// createTable; then open. Each step throws StepError whose description is the
// error report's Japanese text (file_error::kCauseInDescription); cancel()
// ends the running step from any thread, which then throws with cancelled() true.
#include "analyzer/connect/ServerConnection.h"
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/ClickHouseTable.h"

namespace quilvo {

enum class ConnectionStep;

class ServerConnector {
public:
    explicit ServerConnector(ClickHouseEndpoint endpoint);

    enum class Table { Present, Missing };
    // Connects (the server, the user and password, the database), checks the
    // cluster named and WWW: when present, its columns and that it can be read;
    // when missing, the user's right to make it (refused here, before anyone is asked).
    Table inspect();
    // Makes WWW (on every shard of the cluster named).
    void createTable();
    // The store on the checked table.
    ServerConnection open();

    void cancel() { m_client.cancel(); }
    bool cancelled() const { return m_client.cancelled(); }
    const ClickHouseEndpoint &endpoint() const { return m_endpoint; }

private:
    template <typename Run> auto checked(ConnectionStep step, Run &&run) -> decltype(run());
    // The setting that keeps the user from making tables ("readonly = 1"), empty when none does.
    QString creationRefusal();

    ClickHouseEndpoint m_endpoint;
    ClickHouseClient m_client;
    ClickHouseTable m_table;
};

// Asks through the prompt whether to make the missing table WWW of endpoint's database.
bool AskCreateTable(const ClickHouseEndpoint &endpoint);

} // namespace quilvo
