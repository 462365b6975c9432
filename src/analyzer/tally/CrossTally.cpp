#include "analyzer/tally/CrossTally.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/tally/CrossTableBuilder.h"
#include "analyzer/tally/HalvesScan.h"
#include "analyzer/tally/TableSample.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/UrlIndexCells.h"
#include "common/ErrorReport.h"
#include <algorithm>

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
// that keeps many records; a few records are cheaper to hash one by one.
// The keys are kept by rowid, so the rowids must lie close together (a table
// filled by imports and merges always has them so).
bool WorthCountingAlongUrlIndex(TallySource &source, const SqlCondition &filter)
{
    const qint64 last = source.lastRowid();
    qint64 rows = 0;
    source.forEachRow({QStringLiteral("SELECT COUNT(*) FROM WWW"), {}},
                      [&rows](sqlite3_stmt *row) { rows = sqlite3_column_int64(row, 0); });
    const bool dense = last < (qint64(1) << 30) && last <= 2 * rows + 1024;
    return dense && (filter.isEmpty() || KeepsManyRecords(source, filter));
}

// Marks the keys of the upper rowid half until they are renumbered.
constexpr qint32 kUpperHalf = qint32(1) << 30;

// The keys of the records of scan(filter), read in two rowid halves at once:
// key(state, row) for each, the upper half's keys marked with kUpperHalf.
// Returns the keys and each half's state.
template <typename State, typename Key>
std::pair<State, State> ReadKeys(TallySource &source, const SqlCondition &filter, BoundSql (*scan)(const SqlCondition &),
                                 RowidKeys &keys, Key key)
{
    keys.assign(size_t(source.lastRowid()) + 1, kNotKept);
    const qint64 middle = source.lastRowid() / 2;
    return ScanInHalves<State>(source, filter, scan, [&keys, &key, middle] {
        return [&keys, middle, key](State &state, sqlite3_stmt *row) mutable {
            const qint64 rowid = sqlite3_column_int64(row, 0);
            if (rowid < 0 || quint64(rowid) >= keys.size())
                throw StepError(QStringLiteral("the table WWW changed while it was read"));
            keys[size_t(rowid)] = key(state, row) | (rowid > middle ? kUpperHalf : 0);
        };
    });
}

// Renumbers the keys: lower half's key k becomes lower[k], the upper's upper[k].
void Renumber(RowidKeys &keys, const std::vector<int> &lower, const std::vector<int> &upper)
{
    for (qint32 &key : keys) {
        if (key == kNotKept)
            continue;
        key = (key & kUpperHalf) != 0 ? upper[size_t(key & ~kUpperHalf)] : lower[size_t(key)];
    }
}

// The distinct keys of cells, ascending.
std::vector<qint32> DistinctKeys(const std::vector<KeyCount> &cells)
{
    std::vector<qint32> keys;
    for (const KeyCount &cell : cells)
        keys.push_back(cell.key);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

CrossTable UrlTimeAlongUrlIndex(TallySource &source, const SqlCondition &filter, TimeUnit unit)
{
    RowidKeys keys;
    struct NoState {};
    ReadKeys<NoState>(source, filter, &RowidTimeScanSql, keys,
                      [times = TimeUnitReader(unit)](NoState &, sqlite3_stmt *row) mutable {
                          return qint32(times.value(ColumnText(row, 1)));
                      });
    for (qint32 &key : keys) // time values need no renumbering
        key = key == kNotKept ? key : key & ~kUpperHalf;
    const UrlGroupCells groups = CountAlongUrlIndex(source, keys);
    const std::vector<qint32> values = DistinctKeys(groups.cells);
    CrossTable table;
    table.rowHeading = Column(6);
    for (const qint32 value : values)
        table.columnHeadings.append(TimeUnitHeading(unit, value));
    table.rows.resize(size_t(groups.spellings.size()));
    for (size_t group = 0; group < table.rows.size(); ++group) {
        CrossTable::Row &row = table.rows[group];
        row.key = groups.spellings[qsizetype(group)];
        for (size_t i = groups.cellStart[group]; i < groups.cellStart[group + 1]; ++i) {
            const KeyCount &cell = groups.cells[i];
            const auto column = std::lower_bound(values.begin(), values.end(), cell.key) - values.begin();
            row.cells.emplace_back(int(column), cell.count);
            row.total += cell.count;
        }
    }
    return table;
}

CrossTable ClientUrlAlongUrlIndex(TallySource &source, const SqlCondition &filter)
{
    RowidKeys keys;
    auto [clients, upperClients] = ReadKeys<TextKeyIndex>(
        source, filter, &RowidClientScanSql, keys,
        [](TextKeyIndex &index, sqlite3_stmt *row) { return qint32(index.id(ColumnText(row, 1))); });
    // One numbering: the upper half's clients are offered to the lower
    // half's index (which keeps each group's smallest spelling), then every
    // client is numbered by its row in NOCASE order.
    std::vector<int> upperIds(size_t(upperClients.size()));
    for (size_t i = 0; i < upperIds.size(); ++i)
        upperIds[i] = clients.id(upperClients.spellingBytes(int(i)));
    const CrossAxis rows = clients.axis();
    for (int &id : upperIds)
        id = rows.position[size_t(id)];
    Renumber(keys, rows.position, upperIds);
    const UrlGroupCells groups = CountAlongUrlIndex(source, keys);
    CrossTable table;
    table.rowHeading = Column(0);
    table.columnHeadings = groups.spellings;
    table.rows.resize(size_t(rows.headings.size()));
    std::vector<size_t> cellsOfRow(table.rows.size());
    for (const KeyCount &cell : groups.cells)
        ++cellsOfRow[size_t(cell.key)];
    for (size_t i = 0; i < table.rows.size(); ++i) {
        table.rows[i].key = rows.headings[qsizetype(i)];
        table.rows[i].cells.reserve(cellsOfRow[i]);
    }
    // Groups come in column order, so each row's cells arrive ascending.
    for (size_t group = 0; group + 1 < groups.cellStart.size(); ++group) {
        for (size_t i = groups.cellStart[group]; i < groups.cellStart[group + 1]; ++i) {
            CrossTable::Row &row = table.rows[size_t(groups.cells[i].key)];
            row.cells.emplace_back(int(group), groups.cells[i].count);
            row.total += groups.cells[i].count;
        }
    }
    return table;
}

// Counts the records of scan(filter) in two rowid halves at once, each by a
// counter of its own (made by makeCounter) into a builder of its own, each
// text hashed.
template <typename MakeCounter>
CrossTableBuilder CountInHalves(TallySource &source, const SqlCondition &filter,
                                BoundSql (*scan)(const SqlCondition &), MakeCounter makeCounter)
{
    auto [lower, upper] = ScanInHalves<CrossTableBuilder>(source, filter, scan, makeCounter);
    lower.merge(upper);
    return std::move(lower);
}

} // namespace

CrossTable RunClientUrlTally(TallySource &source, const SqlCondition &filter)
{
    if (WorthCountingAlongUrlIndex(source, filter))
        return ClientUrlAlongUrlIndex(source, filter);
    const CrossTableBuilder builder = CountInHalves(source, filter, &ClientUrlScanSql, [] {
        return [](CrossTableBuilder &counts, sqlite3_stmt *row) { counts.add(ColumnText(row, 0), ColumnText(row, 1)); };
    });
    return builder.finish(Column(0));
}

CrossTable RunUrlTimeTally(TallySource &source, const SqlCondition &filter, TimeUnit unit)
{
    if (WorthCountingAlongUrlIndex(source, filter))
        return UrlTimeAlongUrlIndex(source, filter, unit);
    const CrossTableBuilder builder = CountInHalves(source, filter, &UrlTimeScanSql, [unit] {
        return [times = TimeUnitReader(unit)](CrossTableBuilder &counts, sqlite3_stmt *row) mutable {
            counts.add(ColumnText(row, 0), times.value(ColumnText(row, 1)));
        };
    });
    return builder.finish(Column(6), [unit](int value) { return TimeUnitHeading(unit, value); });
}

} // namespace quilvo
