/*
 * Collects the rowids of a filter's records as bit sets, from the entries of the client address
 * index or from the table. Each way splits the work into parts that yield a set of their own, and
 * the sets are then united. An AND with an indexed address side is answered by intersecting one
 * set from each way. The forecast and the gathering take their choice from the same helper, so
 * they agree.
 */
#include "analyzer/tally/RowidSet.h"
#include "analyzer/tally/IndexRanges.h"
#include "analyzer/tally/TallyQuery.h"

namespace quilvo {

void RowidSet::intersect(const RowidSet &other)
{
    // Words past the other set's end count as zero bits, so they are cut off. A shorter set of our
    // own needs no growth, as its absent bits are zero too.
    if (other.m_words.size() < m_words.size())
        m_words.resize(other.m_words.size());
    for (size_t i = 0; i < m_words.size(); ++i)
        m_words[i] &= other.m_words[i];
}

void RowidSet::unite(const RowidSet &other)
{
    if (other.m_words.size() > m_words.size())
        m_words.resize(other.m_words.size());
    for (size_t i = 0; i < other.m_words.size(); ++i)
        m_words[i] |= other.m_words[i];
}

namespace {

RowidSet United(std::vector<RowidSet> parts)
{
    // Needs at least one part: front() of an empty vector is undefined.
    RowidSet all = std::move(parts.front());
    for (size_t i = 1; i < parts.size(); ++i)
        all.unite(parts[i]);
    return all;
}

// Tested once per address along the address index, not per record.
RowidSet AlongClientIndex(TallySource &source, const QString &client, const SqlCondition &filter)
{
    return United(WalkIndexInRanges(
        source, client, filter,
        [&client](TallySource &connection, const std::vector<IndexWalkRange> &walks, ValueFilter *values, int) {
            // A null values means that the walk alone decides, so each entry it meets is kept.
            RowidSet rows;
            for (const IndexWalkRange &walk : walks) {
                WalkIndexEntries(connection, client, walk, [&rows, values](const IndexEntry &entry) {
                    if (values == nullptr || values->keeps(entry.text))
                        rows.insert(entry.rowid);
                });
            }
            return rows;
        }));
}

RowidSet FromTable(TallySource &source, const SqlCondition &filter)
{
    const qint64 last = source.lastRowid();
    // Each part fills its own set, so the parts need no lock around a common one.
    return United(OnTwoConnectionsInTurn(source, kPartsInTurn, [&](TallySource &connection, int part) {
        RowidSet rows;
        connection.visitRecords(RowidScan(SqlCondition::And(filter, RowidPart(last, part, kPartsInTurn))),
                                [&rows](RecordValues row) { rows.insert(ValueInt64(row, 0)); });
        return rows;
    }));
}

// filter's side on the client address alone (filter itself, or a side of
// its AND), and the rest (empty for filter itself), when the address has
// its index.
std::optional<std::pair<SqlCondition, SqlCondition>> AddressSide(TallySource &source, const SqlCondition &filter)
{
    const QString client = ClientFilterColumn(filter);
    if (!client.isEmpty())
        return source.hasIndex(client) ? std::optional(std::pair{filter, SqlCondition{}}) : std::nullopt;
    const auto sides = SplitAnd(filter);
    if (!sides)
        return std::nullopt;
    // Tries the pair as split, then swapped, so the address may stand on either side of the AND.
    // If both sides qualify, the first is taken.
    for (const auto &[address, rest] : {*sides, std::pair{sides->second, sides->first}}) {
        const QString column = ClientFilterColumn(address);
        if (!column.isEmpty() && source.hasIndex(column))
            return std::pair{address, rest};
    }
    return std::nullopt;
}

} // namespace

bool GathersAlongAddressIndex(TallySource &source, const SqlCondition &filter)
{
    return AddressSide(source, filter).has_value();
}

RowidSet KeptRowids(TallySource &source, const SqlCondition &filter)
{
    const auto sides = AddressSide(source, filter);
    if (!sides)
        return FromTable(source, filter);
    RowidSet rows = AlongClientIndex(source, ClientFilterColumn(sides->first), sides->first);
    // Both sides of an AND keep a record that the filter keeps.
    if (!sides->second.isEmpty())
        rows.intersect(FromTable(source, sides->second));
    return rows;
}

} // namespace quilvo
