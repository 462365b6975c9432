/*
 * Counts log records by URL, by client and URL, by URL and time unit, and by weekday and hour. The
 * server does the grouping; ordering and pivoting happen here. A cross tally first asks
 * ClickHouseKeyedCross and, when that returns no table, runs a query grouped by the folded texts.
 * There the texts become integer ids batch by batch, the cells hold ids and counts only, and
 * AssembleCrossTable joins them with both axes at the end. The where text follows a WHERE
 * directly, so it must not be empty.
 */
#include "analyzer/store/ClickHouseTallies.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/NocaseSortKey.h"
#include "analyzer/store/ClickHouseRows.h"
#include "analyzer/store/ClickHouseSql.h"
#include "analyzer/tally/CellCounter.h"
#include "analyzer/tally/CrossAxis.h"
#include "analyzer/tally/TextKeyIndex.h"
#include "analyzer/tally/Utf8Conversion.h"
#include "analyzer/tally/ValueColumns.h"
#include "common/ErrorReport.h"
#include <algorithm>
#include <future>

namespace quilvo {

namespace {

// Already quoted for SQL, so these go into the queries without ClickHouseIdentifier.
const std::string kClient = "`ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ`";
const std::string kUrl = "`対象URL`";
const std::string kTime = "`接続日時`";

} // namespace

// position() counts from 1 and gives 0 when there is no NUL. "AB\0cd" has its NUL at 3 and length
// 5, so its key is "ab\0" followed by "5", the same as for "ab\0XY". The NUL stays in the key,
// which keeps it apart from every text without one. lower() folds ASCII letters only, as NOCASE
// does.
std::string FoldedKey(const std::string &column)
{
    const std::string nul = "position(" + column + ", '\\0')";
    return "if(" + nul + " = 0, lower(" + column + "), concat(substring(lower(" + column + "), 1, " + nul +
           "), toString(length(" + column + "))))";
}

// For Friday 2024-05-17 13:05 the units give Hour 13, Date 20240517, Weekday 6, Month 5, Quarter
// 2, Year 2024 and DayOfMonth 17. Month and Quarter leave out the year, so May 2023 and May 2024
// count together.
std::string ClickHouseTimeUnit(TimeUnit unit)
{
    switch (unit) {
    case TimeUnit::Hour:
        return "toHour(" + kTime + ")";
    case TimeUnit::Date:
        return "toYYYYMMDD(" + kTime + ")";
    case TimeUnit::Weekday:
        return ClickHouseWeekday(kTime);
    case TimeUnit::Month:
        return "toMonth(" + kTime + ")";
    case TimeUnit::Quarter:
        return "toQuarter(" + kTime + ")";
    case TimeUnit::Year:
        return "toYear(" + kTime + ")";
    case TimeUnit::DayOfMonth:
        return "toDayOfMonth(" + kTime + ")";
    }
    // Reached only by a value that is none of the enumerators above.
    throw StepError(QStringLiteral("unknown time unit"));
}

// The reader asks after each row whether to go on; the callbacks here want all rows, so the answer
// is true and only an exception ends the reading early.
void ClickHouseTallies::forEachRow(const std::string &sql,
                                   const std::function<void(TabSeparatedFields)> &row)
{
    ForEachClickHouseRow(m_client, sql, [&row](TabSeparatedFields fields) {
        row(fields);
        return true;
    });
}

// One call of row brings a batch, its rows laid end to end in one vector: with three columns, row
// i starts at fields[3 * i].
void ClickHouseTallies::forEachBinaryRow(const std::string &sql, std::vector<BinaryColumn> columns,
                                         const std::function<void(const std::vector<RowBinaryReader::Field> &)> &row)
{
    ForEachClickHouseBinaryRow(m_client, sql, std::move(columns),
                               [&row](const std::vector<RowBinaryReader::Field> &fields) {
                                   row(fields);
                                   return true;
                               });
}

// Grouping is by folded text, while argMin picks the spelling with the smallest (time, URL) pair:
// "/A" at 10:00 and "/a" at 09:00 become one group shown as "/a" with count 2.
std::vector<UrlCount> ClickHouseTallies::urlTally(const std::string &where)
{
    // Offsets instead of views, because spellings may move in memory whenever it grows.
    struct Group {
        qint64 count;
        size_t offset; // of its spelling in spellings
        size_t length;
    };
    std::string spellings; // back to back
    std::vector<Group> groups;
    forEachBinaryRow("SELECT argMin(" + kUrl + ", tuple(" + kTime + ", " + kUrl + ")), toInt64(count()) FROM " +
                         m_from + " WHERE " + where + " GROUP BY " + FoldedKey(kUrl),
                     {BinaryColumn::String, BinaryColumn::Int64},
                     [&](const std::vector<RowBinaryReader::Field> &fields) {
                         for (size_t at = 0; at < fields.size(); at += 2) {
                             // The offset is the size before the append, so this line must come
                             // first: "/a" then "/bc" get offsets 0 and 2.
                             groups.push_back({fields[at + 1].number, spellings.size(), fields[at].text.size()});
                             spellings.append(fields[at].text);
                         }
                     });
    // Views are taken only now that spellings has its final size; it must not change while they
    // are in use.
    std::vector<std::string_view> texts;
    texts.reserve(groups.size());
    for (const Group &group : groups)
        texts.push_back(std::string_view(spellings).substr(group.offset, group.length));
    Utf8Conversion strings(texts);
    // The sort moves entries about, so each carries the index of its group to find its URL again.
    struct Order {
        qint64 count;
        NocaseSortKey key;
        size_t group;
    };
    std::vector<Order> order;
    order.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i)
        order.push_back({groups[i].count, NocaseSortKey(texts[i]), i});
    // Highest count first, equal counts in NOCASE order. The groups differ in their folded text,
    // so these two settle the order although std::sort is not stable.
    std::sort(order.begin(), order.end(), [](const Order &a, const Order &b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.key < b.key;
    });
    std::vector<QString> urls = strings.take();
    std::vector<UrlCount> rows;
    rows.reserve(groups.size());
    // Each group index occurs once in order, so its string can be moved out of urls.
    for (const Order &entry : order)
        rows.push_back({std::move(urls[entry.group]), entry.count});
    return rows;
}

CrossTable ClickHouseTallies::clientUrlTally(const std::string &where)
{
    if (std::optional<CrossTable> table = ClickHouseKeyedCross(m_client, m_from, m_groupKey).clientUrlTally(where))
        return std::move(*table);
    // Costs a second query, but grouping by the texts themselves cannot confuse two groups as
    // shared keys could.
    return spelledClientUrlTally(where);
}

CrossTable ClickHouseTallies::urlTimeTally(const std::string &where, TimeUnit unit)
{
    if (std::optional<CrossTable> table = ClickHouseKeyedCross(m_client, m_from, m_groupKey).urlTimeTally(where, unit))
        return std::move(*table);
    return spelledUrlTimeTally(where, unit);
}

CrossTable ClickHouseTallies::spelledClientUrlTally(const std::string &where)
{
    TextKeyIndex rows;
    TextKeyIndex columns;
    CellCounter cells;
    // Sized for a full batch of kBatch rows and reused for each one.
    std::vector<std::string_view> rowTexts(RowBinaryReader::kBatch);
    std::vector<std::string_view> columnTexts(RowBinaryReader::kBatch);
    std::vector<int> rowIds(RowBinaryReader::kBatch);
    std::vector<int> columnIds(RowBinaryReader::kBatch);
    // Cells of the same client may bring different spellings, say "PC1" in one and "pc1" in
    // another; the index has to give both the same row id. The minimum per cell suffices, as the
    // smallest of these minima is the smallest spelling of the whole row.
    forEachBinaryRow("SELECT min(" + kClient + "), min(" + kUrl + "), toInt64(count()) FROM " + m_from + " WHERE " +
                         where + " GROUP BY " + FoldedKey(kClient) + ", " + FoldedKey(kUrl),
                     {BinaryColumn::String, BinaryColumn::String, BinaryColumn::Int64},
                     [&](const std::vector<RowBinaryReader::Field> &fields) {
                         const size_t count = fields.size() / 3;
                         for (size_t i = 0; i < count; ++i) {
                             rowTexts[i] = fields[3 * i].text;
                             columnTexts[i] = fields[3 * i + 1].text;
                         }
                         rows.ids(rowTexts.data(), count, rowIds.data());
                         columns.ids(columnTexts.data(), count, columnIds.data());
                         for (size_t i = 0; i < count; ++i)
                             cells.add(rowIds[i], columnIds[i], fields[3 * i + 2].number);
                     });
    // The cells sort and the columns are ordered on threads of their own while the rows are.
    auto sorted = std::async(std::launch::async, [&cells] { cells.sort(); });
    // The three tasks work on cells, columns and rows separately, so they need no lock. Should
    // rows.axis() throw, the destructors of both futures wait for their threads before the objects
    // those use are destroyed.
    auto columnAxis = std::async(std::launch::async, [&columns] { return columns.axis(); });
    const CrossAxis rowAxis = rows.axis();
    // Waits for the sort and rethrows its exception; the cells may not be read before this.
    sorted.get();
    return AssembleCrossTable(LogColumnNames().at(0), cells, rowAxis, columnAxis.get());
}

CrossTable ClickHouseTallies::spelledUrlTimeTally(const std::string &where, TimeUnit unit)
{
    TextKeyIndex rows;
    ValueColumns columns;
    CellCounter cells;
    std::vector<std::string_view> texts(RowBinaryReader::kBatch);
    std::vector<int> ids(RowBinaryReader::kBatch);
    // toInt64 is needed because toHour and its like return narrower types, and RowBinary carries
    // no type information: the reader would take eight bytes where the server sent one.
    forEachBinaryRow("SELECT min(" + kUrl + "), toInt64(" + ClickHouseTimeUnit(unit) +
                         ") AS unit, toInt64(count()) FROM " + m_from + " WHERE " + where + " GROUP BY " +
                         FoldedKey(kUrl) + ", unit",
                     {BinaryColumn::String, BinaryColumn::Int64, BinaryColumn::Int64},
                     [&](const std::vector<RowBinaryReader::Field> &fields) {
                         const size_t count = fields.size() / 3;
                         for (size_t i = 0; i < count; ++i)
                             texts[i] = fields[3 * i].text;
                         rows.ids(texts.data(), count, ids.data());
                         for (size_t i = 0; i < count; ++i)
                             cells.add(ids[i], columns.column(int(fields[3 * i + 1].number)), fields[3 * i + 2].number);
                     });
    // The cells sort on a thread of their own while the rows are ordered.
    auto sorted = std::async(std::launch::async, [&cells] { cells.sort(); });
    const CrossAxis rowAxis = rows.axis();
    sorted.get();
    // Column 6 is the URL, the heading of the rows. The unit's numbers stay plain integers until
    // here, where TimeUnitHeading turns them into headings.
    return AssembleCrossTable(LogColumnNames().at(6), cells, rowAxis,
                              columns.axis([unit](int v) { return TimeUnitHeading(unit, v); }));
}

// A date with 3 records at 9 and 2 at 10 arrives as two rows: its weekday gains 5 records but one
// day, hours 9 and 10 gain 3 and 2, the total 5. Dates without records do not arrive and so add no
// day.
WeekdayHourCounts ClickHouseTallies::weekdayHourTally(const std::string &where)
{
    WeekdayHourCounts counts;
    int lastDay = -1; // the rows come by date: each date counts once for its weekday
    forEachRow("SELECT toYYYYMMDD(" + kTime + ") AS day, toHour(" + kTime + ") AS hour, count() FROM " + m_from +
                   " WHERE " + where + " GROUP BY day, hour ORDER BY day",
               [&](TabSeparatedFields fields) {
                   if (fields.size() != 3)
                       throw StepError(QStringLiteral("unexpected answer of the ClickHouse server to the chart"));
                   const int day = int(ClickHouseNumber(fields[0]));
                   const qint64 hour = ClickHouseNumber(fields[1]);
                   const qint64 count = ClickHouseNumber(fields[2]);
                   // The hour becomes an array index below, so it is tested before use.
                   if (hour < 0 || hour > 23)
                       throw StepError(QStringLiteral("unexpected hour in the answer of the ClickHouse server"));
                   const auto weekday = size_t(WeekdayOfDate(day) - 1);
                   // Needs the ORDER BY day: were a date's rows scattered, it would count as
                   // several days. The initial -1 equals no date, so the first row counts one.
                   if (day != lastDay) {
                       lastDay = day;
                       ++counts.weekdayDays[weekday];
                   }
                   counts.weekday[weekday] += count;
                   counts.hour[size_t(hour)] += count;
                   counts.total += count;
               });
    return counts;
}

} // namespace quilvo
