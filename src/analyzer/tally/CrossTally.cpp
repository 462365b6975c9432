#include "analyzer/tally/CrossTally.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/tally/CrossTableBuilder.h"
#include "analyzer/tally/HalvesScan.h"
#include "analyzer/tally/IndexNumbers.h"
#include "analyzer/tally/IndexRanges.h"
#include "analyzer/tally/RowidSet.h"
#include "analyzer/tally/TableSample.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/TallyTexts.h"
#include "analyzer/tally/UrlIndexCells.h"
#include "common/ErrorReport.h"
#include <algorithm>
#include <future>
#include <optional>
#include <unordered_set>

namespace quilvo {

namespace {

// Column names of WWW by position.
const QString &Column(int position)
{
    return LogColumnNames()[position];
}

// Rows arrive mostly in time order: the value of the previous hour is reused.
class TimeUnitReader {
public:
    explicit TimeUnitReader(TimeUnit unit) : m_unit(unit) {}
    int value(std::string_view time)
    {
        if (time.size() < 13 || m_lastTime.size() < 13 || time.compare(0, 13, m_lastTime, 0, 13) != 0) {
            const std::optional<int> value = TimeUnitValue(m_unit, time);
            if (!value)
                throw StepError(QStringLiteral("unreadable access time '%1' in the table WWW")
                                    .arg(QString::fromUtf8(time.data(), qsizetype(time.size()))));
            m_lastTime.assign(time);
            m_lastValue = *value;
        }
        return m_lastValue;
    }

private:
    TimeUnit m_unit;
    std::string m_lastTime;
    int m_lastValue = 0;
};

// Whether to count along the URL index: for the whole table and for a filter
// that keeps many records or that SQLite finds only by reading the whole
// table; a few records found through an index are cheaper to hash one by one.
// The columns walked must have their indexes. The keys are kept by rowid,
// so the rowids must lie close together (a table filled by imports and
// merges always has them so), and a key holds a record's number within a
// part of the table in 27 bits.
bool WorthCountingAlongUrlIndex(TallySource &source, const SqlCondition &filter, const QStringList &walked)
{
    if (!filter.isEmpty() && !FilterReadsMostOfTable(source, filter))
        return false;
    if (!std::all_of(walked.begin(), walked.end(), [&source](const QString &column) { return source.hasIndex(column); }))
        return false;
    return source.lastRowid() < (qint64(1) << 27) && RowidsLieClose(source);
}

// Sets keys[rowid] to key(text) (NULL as empty text), refusing a rowid
// beyond the keys.
template <typename Key> void SetKey(RowidKeys &keys, qint64 rowid, std::string_view text, Key &key)
{
    if (rowid < 0 || quint64(rowid) >= keys.size())
        throw TableChangedError();
    keys[size_t(rowid)] = key(text);
}

// The keys of filter's records (key(text of column) for each, by a copy of
// key per part) into keys by rowid, two parts at a time. For every record,
// or those of a filter on the client address (their rowids gathered along
// the address index first, KeptRowids), they come from column's index,
// whose entries are far smaller than the records, split at one sampled
// text; any other filter's records are read in rowid ranges.
template <typename Key>
RowidKeys ReadKeys(TallySource &source, const SqlCondition &filter, const QString &column, Key key)
{
    const qint64 last = source.lastRowid();
    RowidKeys keys = FilledInParallel(size_t(last) + 1, kNotKept);
    struct Done {};
    if ((filter.isEmpty() || GathersAlongAddressIndex(source, filter)) && source.hasIndex(column)) {
        std::optional<RowidSet> kept;
        if (!filter.isEmpty())
            kept = KeptRowids(source, filter);
        // One split: the index's order may differ from the sample's, so two
        // splits might not be in order.
        const std::vector<TextBounds> parts = SplitBounds(SampledSplitTexts(source.handle(), column, 2));
        OnTwoConnectionsInTurn(source, int(parts.size()), [&](TallySource &connection, int part) {
            WalkIndexEntries(connection, column, {parts[size_t(part)], {}},
                             [&keys, &kept, partKey = key](const IndexEntry &entry) mutable {
                                 if (!kept || kept->contains(entry.rowid))
                                     SetKey(keys, entry.rowid, entry.text.value_or(std::string_view()), partKey);
                             });
            return Done{};
        });
        return keys;
    }
    OnTwoConnectionsInTurn(source, kPartsInTurn, [&](TallySource &connection, int part) {
        const RecordScan scan = RowidScan(SqlCondition::And(filter, RowidPart(last, part, kPartsInTurn)), {column});
        connection.visitRecords(scan, [&keys, partKey = key](RecordValues row) mutable {
            SetKey(keys, ValueInt64(row, 0), ValueText(row, 1), partKey);
        });
        return Done{};
    });
    return keys;
}

// Replaces each kept record's time-unit value by its column, the value's
// place among the distinct values, and returns those values ascending.
std::vector<qint32> NumberColumns(RowidKeys &keys)
{
    std::unordered_set<qint32> seen;
    qint32 last = kNotKept;
    for (const qint32 key : keys) {
        if (key != kNotKept && key != last)
            seen.insert(key);
        last = key;
    }
    std::vector<qint32> values(seen.begin(), seen.end());
    std::sort(values.begin(), values.end());
    qint32 lastColumn = 0;
    last = kNotKept;
    for (qint32 &key : keys) {
        if (key == kNotKept)
            continue;
        if (key != last) {
            last = key;
            lastColumn = qint32(std::lower_bound(values.begin(), values.end(), key) - values.begin());
        }
        key = lastColumn;
    }
    return values;
}

CrossTable UrlTimeAlongUrlIndex(TallySource &source, const SqlCondition &filter, TimeUnit unit)
{
    RowidKeys keys = ReadKeys(source, filter, Column(2), [times = TimeUnitReader(unit)](std::string_view time) mutable {
        return qint32(times.value(time));
    });
    const std::vector<qint32> values = NumberColumns(keys);
    const std::vector<UrlGroupCells> parts = CountAlongUrlIndex(source, keys, CellOrder::KeysAscending);
    CrossTable table;
    table.rowHeading = Column(6);
    for (const qint32 value : values)
        table.columnHeadings.append(TimeUnitHeading(unit, value));
    size_t rows = 0;
    size_t cells = 0;
    for (const UrlGroupCells &part : parts) {
        rows += size_t(part.spellings.size());
        cells += part.cells.size();
    }
    table.rows.reserve(rows);
    table.cellStart.reserve(rows + 1);
    table.cells = FilledInParallel<CrossTable::Cell>(cells);
    size_t next = 0;
    for (const UrlGroupCells &part : parts) {
        for (size_t group = 0; group < size_t(part.spellings.size()); ++group) {
            CrossTable::Row &row = table.rows.emplace_back();
            row.key = part.spellings[qsizetype(group)];
            for (size_t i = part.cellStart[group]; i < part.cellStart[group + 1]; ++i) {
                table.cells[next++] = {part.cells[i].key, part.cells[i].count};
                row.total += part.cells[i].count;
            }
            table.cellStart.push_back(next);
        }
    }
    return table;
}

// Puts the URL groups' cells into the table's rows by counting sort: groups
// come in column order, so each row's cells arrive ascending. The two halves
// of the rows are filled at once, each reading every cell.
void TransposeIntoRows(const std::vector<UrlGroupCells> &parts, CrossTable &table)
{
    table.cellStart.assign(table.rows.size() + 1, 0);
    for (const UrlGroupCells &part : parts) {
        for (const KeyCount &cell : part.cells)
            ++table.cellStart[size_t(cell.key) + 1];
    }
    for (size_t i = 1; i < table.cellStart.size(); ++i)
        table.cellStart[i] += table.cellStart[i - 1];
    table.cells = FilledInParallel<CrossTable::Cell>(table.cellStart.back());
    const auto fill = [&parts, &table](size_t firstRow, size_t endRow) {
        std::vector<size_t> next(table.cellStart.begin() + qptrdiff(firstRow), table.cellStart.begin() + qptrdiff(endRow));
        int column = 0;
        for (const UrlGroupCells &part : parts) {
            for (size_t group = 0; group + 1 < part.cellStart.size(); ++group, ++column) {
                for (size_t i = part.cellStart[group]; i < part.cellStart[group + 1]; ++i) {
                    const auto row = size_t(part.cells[i].key);
                    if (row < firstRow || row >= endRow)
                        continue;
                    table.cells[next[row - firstRow]++] = {column, part.cells[i].count};
                    table.rows[row].total += part.cells[i].count;
                }
            }
        }
    };
    // The row where half the cells have been placed.
    const size_t middleRow = size_t(std::upper_bound(table.cellStart.begin(), table.cellStart.end() - 1,
                                                     table.cellStart.back() / 2) -
                                    table.cellStart.begin());
    auto upper = std::async(std::launch::async, fill, middleRow, table.rows.size());
    fill(0, middleRow);
    upper.get();
}

CrossTable ClientUrlAlongUrlIndex(TallySource &source, const SqlCondition &filter)
{
    RowidKeys keys = FilledInParallel(size_t(source.lastRowid()) + 1, kNotKept);
    const QStringList clients = NumberAlongIndex(source, Column(0), filter, keys);
    // The transposition below orders each row's cells.
    const std::vector<UrlGroupCells> parts = CountAlongUrlIndex(source, keys, CellOrder::AnyOrder);
    CrossTable table;
    table.rowHeading = Column(0);
    for (const UrlGroupCells &part : parts)
        table.columnHeadings += part.spellings;
    table.rows.resize(size_t(clients.size()));
    for (size_t i = 0; i < table.rows.size(); ++i)
        table.rows[i].key = clients[qsizetype(i)];
    TransposeIntoRows(parts, table);
    return table;
}

// Counts the records of scan(filter) in two rowid halves at once, each by a
// counter of its own (made by makeCounter) into a builder of its own, each
// text hashed.
template <typename MakeCounter>
CrossTableBuilder CountInHalves(TallySource &source, const SqlCondition &filter,
                                RecordScan (*scan)(const SqlCondition &), MakeCounter makeCounter)
{
    auto [lower, upper] = ScanInHalves<CrossTableBuilder>(source, filter, scan, makeCounter);
    lower.merge(upper);
    return std::move(lower);
}

} // namespace

CrossTable RunClientUrlTally(TallySource &source, const SqlCondition &filter)
{
    const ReadSnapshot snapshot(source); // one state of the file, for both connections
    if (WorthCountingAlongUrlIndex(source, filter, {Column(0), Column(6)}))
        return ClientUrlAlongUrlIndex(source, filter);
    const CrossTableBuilder builder = CountInHalves(source, filter, &ClientUrlScan, [] {
        return [](CrossTableBuilder &counts, RecordValues row) { counts.add(ValueText(row, 0), ValueText(row, 1)); };
    });
    return builder.finish(Column(0));
}

CrossTable RunUrlTimeTally(TallySource &source, const SqlCondition &filter, TimeUnit unit)
{
    const ReadSnapshot snapshot(source); // one state of the file, for both connections
    if (WorthCountingAlongUrlIndex(source, filter, {Column(6)}))
        return UrlTimeAlongUrlIndex(source, filter, unit);
    const CrossTableBuilder builder = CountInHalves(source, filter, &UrlTimeScan, [unit] {
        return [times = TimeUnitReader(unit)](CrossTableBuilder &counts, RecordValues row) mutable {
            counts.add(ValueText(row, 0), times.value(ValueText(row, 1)));
        };
    });
    return builder.finish(Column(6), [unit](int value) { return TimeUnitHeading(unit, value); });
}

} // namespace quilvo
