#pragma once
// Rows between a database file and a test's server, and the rows of a store
// as texts, for the tests that compare the analyzer on a file and on a server.
#include "analyzer/store/ClickHouseClient.h"
#include <QString>
#include <QStringList>

namespace quilvo {
class LogStore;
}

namespace quilvo::test {

// Every row of the database file at path appended to the server's table WWW
// (made where missing). Throws StepError.
void CopyFileIntoServer(const QString &path, const ClickHouseEndpoint &endpoint);
// Every row of the server's table written, in its time order, into a new
// database file at path: a file whose first record of each URL group is its
// earliest, as a log imported oldest first leaves it. Throws StepError.
void CopyServerIntoFile(const ClickHouseEndpoint &endpoint, const QString &path);

// The rows of store in the time-then-all order, each its eight texts joined by tabs.
QStringList StoredRows(LogStore &store);

} // namespace quilvo::test
