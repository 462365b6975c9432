#pragma once
// The two cross tallies on a server counted by 64-bit keys of the groups'
// folded texts: the cells come as numbers alone (a third of the bytes, and no
// text hashed per cell), while the groups' spellings come from a query of
// their own at the same time on another connection (ClickHouseSideQueries).
// They give exactly the table of the texts' own GROUP BY, or nothing where
// the keys cannot tell it (KeyedAxis); ClickHouseTallies then asks for that.
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/tally/CrossTable.h"
#include "analyzer/tally/TimeUnit.h"
#include <functional>
#include <optional>
#include <string>

namespace quilvo {

class ClickHouseSideQueries;
class KeyedAxis;

// The SQL of a group's key, a UInt64, from its folded text (FoldedKey).
using GroupKeyExpression = std::function<std::string(const std::string &folded)>;
// cityHash64 of it, in every server version since 18.16.
std::string CityHashGroupKey(const std::string &folded);

class ClickHouseKeyedCross {
public:
    ClickHouseKeyedCross(ClickHouseClient &client, const std::string &from, GroupKeyExpression key)
        : m_client(client), m_from(from), m_key(std::move(key))
    {
    }

    std::optional<CrossTable> clientUrlTally(const std::string &where);
    std::optional<CrossTable> urlTimeTally(const std::string &where, TimeUnit unit);

private:
    // Reads the groups of column (an identifier) into axis on a side query, and orders them there.
    void startNames(ClickHouseSideQueries &sides, const std::string &column, const std::string &where,
                    KeyedAxis &axis) const;

    ClickHouseClient &m_client;
    std::string m_from;
    GroupKeyExpression m_key;
};

} // namespace quilvo
