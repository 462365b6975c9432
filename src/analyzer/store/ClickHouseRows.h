#pragma once
// Query results of a server read as rows of exact bytes.
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/RowBinaryReader.h"
#include "analyzer/store/TabSeparatedReader.h"
#include <QtGlobal>
#include <string>
#include <vector>

namespace quilvo {

// Streams the rows of sql (without a FORMAT clause) to onRow, which returns
// false to stop. An exception from onRow ends the query and is rethrown.
// Throws StepError, also for an answer that ends inside a row.
void ForEachClickHouseRow(ClickHouseClient &client, const std::string &sql,
                          const TabSeparatedReader::RowHandler &onRow);
// The same for rows read as RowBinary of the given column types: for the
// large answers of the tallies, which need no unescaping and no copy.
void ForEachClickHouseBinaryRow(ClickHouseClient &client, const std::string &sql, std::vector<BinaryColumn> columns,
                                const RowBinaryReader::RowHandler &onRow);
// Every row of a small result.
std::vector<std::vector<std::string>> ClickHouseRows(ClickHouseClient &client, const std::string &sql);
// The one value of a one-row, one-column result, as a number.
qint64 ClickHouseScalar(ClickHouseClient &client, const std::string &sql);
// A whole decimal field as a number; throws StepError for anything else.
qint64 ClickHouseNumber(const std::string &field);

} // namespace quilvo
