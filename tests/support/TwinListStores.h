#pragma once
// The same rows in a database file and in a server's table WWW, stored in the
// server's tie order (time, then every column's bytes), so that the file's
// rowids break ties as the server does and both lists show the same rows in
// every order. The rows are rich in ties: few times, texts in several letter
// cases (ASCII and beyond), equal byte counts, and a run of identical rows
// longer than a page.
#include "analyzer/store/ClickHouseClient.h"
#include <QString>

namespace quilvo::test {

// The identical rows' user name, which no other row has.
inline constexpr const char *kTwinUser = "twin";
inline constexpr int kTwinRows = 300;

// rows rows (kTwinRows of them the identical ones) into a new file at path
// and into the server's WWW (made). Fails the test on an error.
void WriteTwinListStores(const QString &path, const ClickHouseEndpoint &endpoint, int rows);

} // namespace quilvo::test
