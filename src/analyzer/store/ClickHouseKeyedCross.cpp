/*
 * Counts two cross tables on the server by numeric group keys and joins the spellings to them on
 * the client. Each tally starts a side query per keyed axis for the groups' names and counts,
 * while the main connection streams the cells as numbers. KeyedAxis turns keys into row or column
 * numbers as the cells arrive and CellCounter gathers the counts. Once the side queries have
 * finished, the axes are taken and the table is assembled; an axis that yields nothing makes the
 * whole tally return nullopt.
 */
#include "analyzer/store/ClickHouseKeyedCross.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/store/ClickHouseRows.h"
#include "analyzer/store/ClickHouseSideQueries.h"
#include "analyzer/store/ClickHouseSql.h"
#include "analyzer/store/ClickHouseTallies.h"
#include "analyzer/tally/CellCounter.h"
#include "analyzer/tally/KeyedAxis.h"
#include "analyzer/tally/ValueColumns.h"
#include <array>

namespace quilvo {

namespace {

// The callbacks below fill fixed arrays of this size without a check of their own, so it has to
// stay the reader's own batch size.
constexpr size_t kBatch = RowBinaryReader::kBatch;
constexpr int kClientColumn = 0;
constexpr int kUrlColumn = 6;

std::string Identifier(int column)
{
    return ClickHouseIdentifier(LogColumnNames().at(column));
}

// A cell's count as 4 bytes: a cell of more records wraps, which the groups'
// own counts then disagree with (KeyedAxis), as they do with rows added.
const std::string kCellCount = "toUInt32(count())";

} // namespace

std::string CityHashGroupKey(const std::string &folded)
{
    return "cityHash64(" + folded + ")";
}

void ClickHouseKeyedCross::startNames(ClickHouseSideQueries &sides, const std::string &column, const std::string &where,
                                      KeyedAxis &axis) const
{
    // Grouping goes by the folded text, so spellings that differ only in case share a key, and
    // min(column) picks one of them as the name to show.
    const std::string folded = FoldedKey(column);
    // min = max of the folded texts: the key is this group's alone.
    std::string sql = "SELECT " + m_key(folded) + " AS k, min(" + column + "), min(" + folded + ") = max(" + folded +
                      "), count() FROM " + m_from + " WHERE " + where + " GROUP BY k";
    // The axis is captured by reference and filled while the caller reads its cells, so it must
    // outlive the side query.
    sides.start([sql = std::move(sql), &axis](ClickHouseClient &client) {
        std::array<KeyedAxis::Name, kBatch> names;
        ForEachClickHouseBinaryRow(
            client, sql, {BinaryColumn::UInt64, BinaryColumn::String, BinaryColumn::UInt8, BinaryColumn::UInt64},
            [&](const std::vector<RowBinaryReader::Field> &fields) {
                // The fields of a batch lie flat, four to a row: row 2 has its key at 8, its
                // spelling at 9, the one-text flag at 10 and its count at 11.
                const size_t count = fields.size() / 4;
                for (size_t i = 0; i < count; ++i)
                    names[i] = {quint64(fields[4 * i].number), fields[4 * i + 1].text, fields[4 * i + 2].number != 0,
                                fields[4 * i + 3].number};
                axis.addNames(names.data(), count);
                return true;
            });
        // Ordering needs the complete set of names, so it follows the last batch; done here, it
        // runs beside the reading of the cells.
        axis.orderNames();
    });
}

std::optional<CrossTable> ClickHouseKeyedCross::clientUrlTally(const std::string &where)
{
    const std::string client = Identifier(kClientColumn);
    const std::string url = Identifier(kUrlColumn);
    KeyedAxis rows;
    KeyedAxis columns;
    CellCounter cells;
    {
        // Declared after the axes and in a block of its own, so that it is destroyed before the
        // axes its queries write to, also when the cell query throws.
        ClickHouseSideQueries sides(m_client);
        startNames(sides, client, where, rows);
        startNames(sides, url, where, columns);
        std::array<quint64, kBatch> rowKeys;
        std::array<quint64, kBatch> columnKeys;
        std::array<qint64, kBatch> records;
        std::array<int, kBatch> rowIds;
        std::array<int, kBatch> columnIds;
        ForEachClickHouseBinaryRow(m_client,
                                   "SELECT " + m_key(FoldedKey(client)) + " AS r, " + m_key(FoldedKey(url)) +
                                       " AS c, " + kCellCount + " FROM " + m_from + " WHERE " + where +
                                       " GROUP BY r, c",
                                   {BinaryColumn::UInt64, BinaryColumn::UInt64, BinaryColumn::UInt32},
                                   [&](const std::vector<RowBinaryReader::Field> &fields) {
                                       const size_t count = fields.size() / 3;
                                       for (size_t i = 0; i < count; ++i) {
                                           rowKeys[i] = quint64(fields[3 * i].number);
                                           columnKeys[i] = quint64(fields[3 * i + 1].number);
                                           // The count has come through 4 bytes: a cell of
                                           // 4294967298 records arrives as 2.
                                           records[i] = fields[3 * i + 2].number;
                                       }
                                       // Both axes get the records along with the keys, which
                                       // gives them sums to hold against the counts of the names
                                       // query.
                                       rows.numberCells(rowKeys.data(), records.data(), count, rowIds.data());
                                       columns.numberCells(columnKeys.data(), records.data(), count, columnIds.data());
                                       for (size_t i = 0; i < count; ++i)
                                           cells.add(rowIds[i], columnIds[i], records[i]);
                                       // Once a names query has failed the cells are of no use, so
                                       // the answer turns false.
                                       return !sides.failed();
                                   });
        cells.sort(); // while the names may still come
        sides.finish();
    }
    // Taken only after finish(), when both the names and the cells are in.
    std::optional<CrossAxis> rowAxis = rows.take();
    std::optional<CrossAxis> columnAxis = columns.take();
    if (!rowAxis || !columnAxis)
        return std::nullopt;
    return AssembleCrossTable(LogColumnNames().at(kClientColumn), cells, *rowAxis, *columnAxis);
}

std::optional<CrossTable> ClickHouseKeyedCross::urlTimeTally(const std::string &where, TimeUnit unit)
{
    const std::string url = Identifier(kUrlColumn);
    // A date (YYYYMMDD) or a year needs 4 bytes, the other units one.
    const bool wide = unit == TimeUnit::Date || unit == TimeUnit::Year;
    // 20240131 or 2024 would not fit a UInt8, which ends at 255. The type list of the query below
    // makes the same choice by "wide"; if the two differed, the binary rows would be read at wrong
    // offsets.
    const std::string unitValue = (wide ? "toUInt32(" : "toUInt8(") + ClickHouseTimeUnit(unit) + ")";
    KeyedAxis rows;
    ValueColumns columns;
    CellCounter cells;
    {
        ClickHouseSideQueries sides(m_client);
        // Only the URLs need names from the server; a unit's number is its own key and gets its
        // heading on the client.
        startNames(sides, url, where, rows);
        std::array<quint64, kBatch> keys;
        std::array<qint64, kBatch> records;
        std::array<int, kBatch> ids;
        ForEachClickHouseBinaryRow(
            m_client,
            "SELECT " + m_key(FoldedKey(url)) + " AS k, " + unitValue + " AS unit, " + kCellCount + " FROM " + m_from +
                " WHERE " + where + " GROUP BY k, unit",
            {BinaryColumn::UInt64, wide ? BinaryColumn::UInt32 : BinaryColumn::UInt8, BinaryColumn::UInt32},
            [&](const std::vector<RowBinaryReader::Field> &fields) {
                const size_t count = fields.size() / 3;
                for (size_t i = 0; i < count; ++i) {
                    keys[i] = quint64(fields[3 * i].number);
                    records[i] = fields[3 * i + 2].number;
                }
                rows.numberCells(keys.data(), records.data(), count, ids.data());
                // A unit gets its column through columns.column() as the cells arrive, so no list
                // of units is needed beforehand.
                for (size_t i = 0; i < count; ++i)
                    cells.add(ids[i], columns.column(int(fields[3 * i + 1].number)), records[i]);
                return !sides.failed();
            });
        cells.sort(); // while the names may still come
        sides.finish();
    }
    std::optional<CrossAxis> rowAxis = rows.take();
    if (!rowAxis)
        return std::nullopt;
    return AssembleCrossTable(LogColumnNames().at(kUrlColumn), cells, *rowAxis,
                              columns.axis([unit](int v) { return TimeUnitHeading(unit, v); }));
}

} // namespace quilvo
