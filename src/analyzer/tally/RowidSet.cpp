#include "analyzer/tally/RowidSet.h"
#include "analyzer/tally/IndexRanges.h"
#include "analyzer/tally/TallyQuery.h"

namespace quilvo {

void RowidSet::unite(const RowidSet &other)
{
    if (other.m_words.size() > m_words.size())
        m_words.resize(other.m_words.size());
    for (size_t i = 0; i < other.m_words.size(); ++i)
        m_words[i] |= other.m_words[i];
}

RowidSet KeptRowids(TallySource &source, const SqlCondition &filter)
{
    std::vector<RowidSet> parts;
    const QString client = ClientFilterColumn(filter);
    if (!client.isEmpty() && source.hasIndex(client)) {
        // Tested once per address along the address index, not per record.
        parts = WalkIndexInRanges(source, client, filter,
                                  [&client](TallySource &connection, const std::vector<IndexWalkRange> &walks,
                                            ValueFilter *values, int) {
                                      RowidSet rows;
                                      for (const IndexWalkRange &walk : walks) {
                                          WalkIndexEntries(connection, client, walk, [&rows, values](const IndexEntry &entry) {
                                              if (values == nullptr || values->keeps(entry.text))
                                                  rows.insert(entry.rowid);
                                          });
                                      }
                                      return rows;
                                  });
    } else {
        const qint64 last = source.lastRowid();
        parts = OnTwoConnectionsInTurn(source, kPartsInTurn, [&](TallySource &connection, int part) {
            RowidSet rows;
            connection.visitRecords(RowidScan(SqlCondition::And(filter, RowidPart(last, part, kPartsInTurn))),
                                    [&rows](RecordValues row) { rows.insert(ValueInt64(row, 0)); });
            return rows;
        });
    }
    RowidSet all = std::move(parts.front());
    for (size_t i = 1; i < parts.size(); ++i)
        all.unite(parts[i]);
    return all;
}

} // namespace quilvo
