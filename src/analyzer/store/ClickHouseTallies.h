#pragma once
// The four tallies on a server: plain GROUP BY queries over WWW whose groups
// become the same results the file's tallies give. Texts group as the file's
// NOCASE groups them (FoldedKey). A cross table's group shows the smallest
// of its spellings in byte order, as on the file. The file's URL tally shows
// the spelling of a group's first record; a server keeps no record order, so
// it shows the spelling of the group's earliest request (ties: the smallest),
// which is the first record wherever the logs were imported oldest first.
// The pivots and orders are the
// file's own code (TextKeyIndex, ValueColumns, AssembleCrossTable,
// CompareNocase). The cross tables are counted by keys of the groups' texts
// (ClickHouseKeyedCross), and by the texts themselves where the keys cannot
// tell the groups apart.
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/ClickHouseKeyedCross.h"
#include "analyzer/store/RowBinaryReader.h"
#include "analyzer/store/TabSeparatedReader.h"
#include "analyzer/tally/CrossTable.h"
#include "analyzer/tally/TimeUnit.h"
#include "analyzer/tally/UrlTally.h"
#include "analyzer/tally/WeekdayHourTally.h"
#include <string>
#include <vector>

namespace quilvo {

// The grouping key of a text column as NOCASE compares it: lower(), and for
// a text holding NUL (after which NOCASE compares lengths only) the part up
// to the first NUL followed by the length.
std::string FoldedKey(const std::string &column);
// The value of a time unit of 接続日時, as TimeUnitValue gives it.
std::string ClickHouseTimeUnit(TimeUnit unit);

// from: the table; where: a ClickHouse condition (ClickHouseCondition).
class ClickHouseTallies {
public:
    ClickHouseTallies(ClickHouseClient &client, std::string from) : m_client(client), m_from(std::move(from)) {}

    std::vector<UrlCount> urlTally(const std::string &where);
    CrossTable clientUrlTally(const std::string &where);
    CrossTable urlTimeTally(const std::string &where, TimeUnit unit);
    WeekdayHourCounts weekdayHourTally(const std::string &where);

    // The key the cross tallies count a group by: a test narrows it so that
    // groups share keys.
    void setGroupKey(GroupKeyExpression key) { m_groupKey = std::move(key); }

private:
    // The cross tallies grouped by the texts themselves.
    CrossTable spelledClientUrlTally(const std::string &where);
    CrossTable spelledUrlTimeTally(const std::string &where, TimeUnit unit);
    void forEachRow(const std::string &sql, const std::function<void(TabSeparatedFields)> &row);
    void forEachBinaryRow(const std::string &sql, std::vector<BinaryColumn> columns,
                          const std::function<void(const std::vector<RowBinaryReader::Field> &)> &row);

    ClickHouseClient &m_client;
    std::string m_from;
    GroupKeyExpression m_groupKey = CityHashGroupKey;
};

} // namespace quilvo
