/*
 * Checks the tallies' building blocks in this process, without a database: time units, cross
 * tables and the counter and arrays, grids with their sorting and CSV, the SQL texts, and the
 * values and texts of the weekday and hour chart. Most tests feed a few records by hand and
 * compare with results written out here. Where volume matters, random records with a fixed seed
 * are counted a second, simpler way and the two results compared. The chart tests share one sample
 * of seven records on four days.
 */
#include "analyzer/browse/ViewState.h"
#include "analyzer/logdb/CsvField.h"
#include "analyzer/tally/CellCounter.h"
#include "analyzer/tally/CrossTableBuilder.h"
#include "analyzer/tally/LargeArray.h"
#include "analyzer/tally/TallyGrid.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallyTexts.h"
#include "analyzer/tally/TimeUnit.h"
#include "analyzer/tally/WeekdayHourTally.h"
#include "support/TestEnvironment.h"
#include <QtTest>
#include <map>
#include <random>

using namespace quilvo;

// Lets QVariant hold the enums, which the test tables need for addColumn and QFETCH.
Q_DECLARE_METATYPE(quilvo::TimeUnit)
Q_DECLARE_METATYPE(quilvo::TargetUrlChoice)

namespace {

// Copies the cells into a vector, since a span has no comparison of its own. Each cell is a pair
// of column index and count.
std::vector<CrossTable::Cell> RowCells(const CrossTable &table, int row)
{
    const std::span<const CrossTable::Cell> cells = table.cellsOf(row);
    return {cells.begin(), cells.end()};
}

// Row -1 gives the headings, any other row its cells as the grid currently orders them.
QStringList Row(const TallyGrid &grid, int row)
{
    QStringList texts;
    for (int column = 0; column < grid.columnCount(); ++column)
        texts.append(row < 0 ? grid.headerText(column) : grid.cellText(row, column));
    return texts;
}

// Seven records on four days. The weekdays, from Sunday, add up to 2 + 3 + 2 = 7, the hours to 1 +
// 2 + 1 + 2 + 1 = 7, and the days to 1 + 2 + 1 = 4. Tests that pass a day count of 4 rely on these
// sums, so change the figures together.
WeekdayHourCounts SampleCounts()
{
    WeekdayHourCounts counts;
    counts.weekday = {2, 3, 0, 0, 0, 0, 2};
    counts.weekdayDays = {1, 2, 0, 0, 0, 0, 1};
    counts.hour[0] = 1;
    counts.hour[8] = 2;
    counts.hour[9] = 1;
    counts.hour[10] = 2;
    counts.hour[23] = 1;
    counts.total = 7;
    return counts;
}

} // namespace

class TallyCoreTest : public QObject {
    Q_OBJECT
private slots:
    void largeArraysKeepTheirValues();
    void defaultTimeUnit_data();
    void defaultTimeUnit();
    void timeUnitValues_data();
    void timeUnitValues();
    void unreadableTimes();
    void crossBuilderGroupsAsNocase();
    void crossBuilderNumberColumns();
    void crossBuilderMergeEqualsOneBuilder_data();
    void crossBuilderMergeEqualsOneBuilder();
    void cellCounterAcrossBufferFlushes();
    void gridTexts();
    void gridSort();
    void csvLinesAreTheCellTexts();
    void queries();
    void tallyConditionJoinsViewAndTarget();
    void chartTotals();
    void chartAverages();
    void chartAveragesWithoutDays();
    void chartRefusal_data();
    void chartRefusal();
    void chartTexts();
    void captions();
    void chartBars();

private:
    test::TestEnvironment env;
};

// Pins both sides of the limits. Up to one day gives hours, and zero or negative lengths do too.
// Whole weeks from 7 to 28 days give weekdays, while 2, 30 and 60 days give dates. Months run from
// 61 to 365 days, and years start at 366.
void TallyCoreTest::defaultTimeUnit_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<TimeUnit>("unit");
    QTest::newRow("one day") << 1 << TimeUnit::Hour;
    QTest::newRow("two days") << 2 << TimeUnit::Date;
    QTest::newRow("one week") << 7 << TimeUnit::Weekday;
    QTest::newRow("two weeks") << 14 << TimeUnit::Weekday;
    QTest::newRow("three weeks") << 21 << TimeUnit::Weekday;
    QTest::newRow("four weeks") << 28 << TimeUnit::Weekday;
    QTest::newRow("30 days") << 30 << TimeUnit::Date;
    QTest::newRow("60 days") << 60 << TimeUnit::Date;
    QTest::newRow("61 days") << 61 << TimeUnit::Month;
    QTest::newRow("90 days") << 90 << TimeUnit::Month;
    QTest::newRow("365 days") << 365 << TimeUnit::Month;
    QTest::newRow("366 days") << 366 << TimeUnit::Year;
    QTest::newRow("400 days") << 400 << TimeUnit::Year;
    QTest::newRow("zero") << 0 << TimeUnit::Hour;
    QTest::newRow("negative") << -3 << TimeUnit::Hour;
}

void TallyCoreTest::defaultTimeUnit()
{
    QFETCH(int, days);
    QFETCH(TimeUnit, unit);
    QCOMPARE(DefaultTimeUnit(days), unit);
}

// Values are numbers that sort in calendar order, and headings are made from them later. A date
// becomes year * 10000 + month * 100 + day, so February 29, 2024 is 20240229. Weekdays run from 1
// for Sunday to 7 for Saturday. March belongs to quarter 1 and October to quarter 4.
void TallyCoreTest::timeUnitValues_data()
{
    QTest::addColumn<TimeUnit>("unit");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("heading");
    QTest::newRow("hour 0") << TimeUnit::Hour << "2024-01-07 00:00:00" << 0 << "0";
    QTest::newRow("hour 23") << TimeUnit::Hour << "2024-01-07 23:59:59" << 23 << "23";
    QTest::newRow("date") << TimeUnit::Date << "2024-02-29 12:00:00" << 20240229 << "2024/02/29";
    QTest::newRow("sunday") << TimeUnit::Weekday << "2024-01-07 12:00:00" << 1 << "日";
    QTest::newRow("saturday") << TimeUnit::Weekday << "2024-01-06 12:00:00" << 7 << "土";
    QTest::newRow("wednesday 2000-03-01") << TimeUnit::Weekday << "2000-03-01 00:00:00" << 4 << "水";
    QTest::newRow("month") << TimeUnit::Month << "2024-11-07 12:00:00" << 11 << "11";
    QTest::newRow("quarter 1") << TimeUnit::Quarter << "2024-03-31 12:00:00" << 1 << "1";
    QTest::newRow("quarter 4") << TimeUnit::Quarter << "2024-10-01 12:00:00" << 4 << "4";
    QTest::newRow("year") << TimeUnit::Year << "1999-12-31 23:59:59" << 1999 << "1999";
    QTest::newRow("day of month") << TimeUnit::DayOfMonth << "2024-01-31 12:00:00" << 31 << "31";
}

void TallyCoreTest::timeUnitValues()
{
    QFETCH(TimeUnit, unit);
    QFETCH(QString, time);
    QFETCH(int, value);
    QFETCH(QString, heading);
    const std::string bytes = time.toStdString();
    // The expected value is wrapped because an unreadable time gives an empty optional, which must
    // not be mistaken for 0, a valid hour.
    QCOMPARE(TimeUnitValue(unit, bytes), std::optional<int>(value));
    QCOMPARE(TimeUnitHeading(unit, value), heading);
    // The weekday agrees with Qt's calendar for every date of a leap year.
    for (QDate date(2024, 1, 1); date.year() == 2024; date = date.addDays(1)) {
        const std::string text = date.toString(Qt::ISODate).toStdString() + " 05:00:00";
        // Qt counts Monday as 1 and Sunday as 7. The remainder by 7 plus 1 turns that into Sunday
        // 1, Monday 2 and Saturday 7.
        QCOMPARE(TimeUnitValue(TimeUnit::Weekday, text), std::optional<int>(date.dayOfWeek() % 7 + 1));
    }
}

// The whole text has to be a valid date and time even if just the hour is wanted. A missing time,
// slashes, month 13, hour 24 and letters in the year all yield no value, so such a record can't
// slip into hour 0.
void TallyCoreTest::unreadableTimes()
{
    for (const char *text :
         {"", "2024-01-07", "2024/01/07 10:00:00", "2024-13-01 10:00:00", "2024-01-07 24:00:00", "abcd-01-07 10:00:00"})
        QVERIFY2(!TimeUnitValue(TimeUnit::Hour, text), text);
}

void TallyCoreTest::crossBuilderGroupsAsNocase()
{
    CrossTableBuilder builder;
    builder.add("b.lan", "/x.htm");
    builder.add("10.0.0.2", "/Index.htm");
    builder.add("B.LAN", "/index.htm");
    builder.add("9.1.1.1", "/a.gif");
    builder.add("10.0.0.2", "/index.HTM");
    builder.add("10.0.0.2", "/a.gif");
    const CrossTable table = builder.finish(QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ"));
    // Letter case makes no group of its own; the smallest spelling heads it.
    QCOMPARE(table.columnHeadings, (QStringList{"/a.gif", "/Index.htm", "/x.htm"}));
    QCOMPARE(int(table.rows.size()), 3);
    QCOMPARE(table.rows[0].key, QStringLiteral("10.0.0.2"));
    QCOMPARE(table.rows[1].key, QStringLiteral("9.1.1.1"));
    QCOMPARE(table.rows[2].key, QStringLiteral("B.LAN"));
    QCOMPARE(table.cell(0, 0), std::optional<qint64>(1));
    QCOMPARE(table.cell(0, 1), std::optional<qint64>(2));
    // A pair that never occurred has no cell at all, which is different from a count of 0.
    QCOMPARE(table.cell(0, 2), std::nullopt);
    // The row's sum over its columns, 1 + 2.
    QCOMPARE(table.rows[0].total, 3);
    QCOMPARE(table.cell(2, 1), std::optional<qint64>(1));
    QCOMPARE(table.cell(2, 2), std::optional<qint64>(1));
    QCOMPARE(table.rows[2].total, 2);
}

// The tallies' arrays change their storage at 2 MB: values survive growing
// across it, copying, and shrinking back under it.
void TallyCoreTest::largeArraysKeepTheirValues()
{
    // At 4 bytes each the limit of 2 MB is passed after 524,288 values, halfway through the loop.
    // The largest value, 1,048,575 * 7, still fits into 32 bits.
    constexpr qint32 kCount = 1 << 20; // 4 MB of qint32
    LargeArray<qint32> values;
    for (qint32 i = 0; i < kCount; ++i)
        values.push_back(i * 7);
    // Copied while the array is large, and checked after the original has shrunk, so a copy that
    // shared storage with it would be noticed.
    LargeArray<qint32> copy = values;
    // 1,000 values take 4,000 bytes, so giving up the spare room brings the array back under the
    // limit.
    values.resize(1000);
    values.shrink_to_fit();
    QCOMPARE(copy.size(), size_t(kCount));
    // Samples about 256 places spread over the array; the last value is checked on its own, as the
    // step may miss it.
    for (qint32 i = 0; i < kCount; i += 4099)
        QCOMPARE(copy[size_t(i)], i * 7);
    QCOMPARE(copy.back(), (kCount - 1) * 7);
    QCOMPARE(values.size(), size_t(1000));
    QCOMPARE(values.back(), 999 * 7);
}

// Columns made from numbers are ordered by number, not by heading: as texts, v12 would come before
// v3. The heading function is applied to the sorted values. Row /a has 1 once, 3 three times and
// 12 twice, hence the cells (0, 1), (1, 3), (2, 2) and the sum 6.
void TallyCoreTest::crossBuilderNumberColumns()
{
    CrossTableBuilder builder;
    for (int value : {12, 3, 12, 1, 3, 3})
        builder.add("/a", value);
    builder.add("/b", 1);
    const CrossTable table =
        builder.finish(QStringLiteral("対象URL"), [](int v) { return QStringLiteral("v%1").arg(v); });
    QCOMPARE(table.columnHeadings, (QStringList{"v1", "v3", "v12"}));
    QCOMPARE(RowCells(table, 0), (std::vector<std::pair<int, qint64>>{{0, 1}, {1, 3}, {2, 2}}));
    QCOMPARE(table.rows[0].total, 6);
    QCOMPARE(RowCells(table, 1), (std::vector<std::pair<int, qint64>>{{0, 1}}));

    // No records is a valid input. The table then has neither rows nor columns, yet its grid keeps
    // the two fixed ones for the key and the sum.
    const CrossTable empty = CrossTableBuilder().finish(QStringLiteral("対象URL"));
    QVERIFY(empty.rows.empty());
    QVERIFY(empty.columnHeadings.isEmpty());
    QCOMPARE(TallyGrid(empty).columnCount(), 2);
}

// Text and number columns are added through different overloads, so merging is tried with both.
void TallyCoreTest::crossBuilderMergeEqualsOneBuilder_data()
{
    QTest::addColumn<bool>("numberColumns");
    QTest::newRow("text columns") << false;
    QTest::newRow("number columns") << true;
}

// Two halves counted apart and merged give the table of one builder that saw
// every record: the same groups, the smallest spellings, the same counts.
void TallyCoreTest::crossBuilderMergeEqualsOneBuilder()
{
    QFETCH(bool, numberColumns);
    // Six spellings that form three groups, so both halves are likely to meet a group under
    // different spellings. The merge then has to choose the smaller one again.
    static const std::array<const char *, 6> keys{"/Index.htm", "/INDEX.HTM", "/index.htm", "/a", "/A", "/b"};
    CrossTableBuilder whole;
    CrossTableBuilder lower;
    CrossTableBuilder upper;
    // The standard fixes the sequence of this generator for a given seed, so a failure can be
    // repeated.
    std::mt19937 random(5);
    for (int i = 0; i < 400; ++i) {
        // Row, column and value are drawn in separate statements, which fixes their order; as
        // arguments of one call they could be drawn in any order.
        const char *row = keys[random() % keys.size()];
        const char *column = keys[random() % keys.size()];
        const int value = int(random() % 7);
        // The first 200 records go to one half and the rest to the other, while the whole builder
        // gets all 400.
        CrossTableBuilder &half = i < 200 ? lower : upper;
        if (numberColumns) {
            whole.add(row, value);
            half.add(row, value);
        } else {
            whole.add(row, column);
            half.add(row, column);
        }
    }
    // Adds the second half's counts to the first, which alone is finished afterwards.
    lower.merge(upper);
    const auto heading = [](int v) { return QString::number(v); };
    const CrossTable expected = whole.finish(QStringLiteral("r"), heading);
    const CrossTable merged = lower.finish(QStringLiteral("r"), heading);
    QCOMPARE(merged.columnHeadings, expected.columnHeadings);
    QCOMPARE(merged.rows.size(), expected.rows.size());
    for (size_t r = 0; r < merged.rows.size(); ++r) {
        QCOMPARE(merged.rows[r].key, expected.rows[r].key);
        QCOMPARE(RowCells(merged, int(r)), RowCells(expected, int(r)));
        QCOMPARE(merged.rows[r].total, expected.rows[r].total);
    }
    // An absolute check beside the comparison, which would also hold if both builders chose the
    // same wrong spelling. By bytes /A is smaller than /a.
    QCOMPARE(merged.rows[0].key, QStringLiteral("/A"));
}

// More pairs than one buffer holds, so that sorted runs are merged several
// times: small and large row and column numbers (every radix digit in use,
// and digits shared by all pairs of a run), repeated pairs and weighted adds.
void TallyCoreTest::cellCounterAcrossBufferFlushes()
{
    // The fixed seed keeps the run repeatable, and the map beside the counter adds up the same
    // pairs in a plain way.
    std::mt19937 random(7);
    CellCounter counter;
    std::map<std::pair<int, int>, qint64> expected;
    // Twice the smallest buffer plus a remainder, so that pairs are still waiting in the buffer
    // when the results are read.
    const qint64 adds = qint64(CellCounter::kMinBuffer) * 2 + 12345;
    for (qint64 i = 0; i < adds; ++i) {
        // About one add in 64 draws from nearly the whole range of positive numbers. The others
        // share 100 * 200 = 20,000 possible pairs and so repeat often.
        const bool wide = random() % 64 == 0;
        const int row = wide ? int(random() % 0x7fffffff) : int(random() % 100);
        const int column = wide ? int(random() % 0x7fffffff) : int(random() % 200);
        // About one add in 16 carries a weight from 2 to 1,001, the rest count 1.
        const qint64 count = random() % 16 == 0 ? qint64(random() % 1000) + 2 : 1;
        counter.add(row, column, count);
        expected[{row, column}] += count;
    }
    std::vector<std::pair<std::pair<int, int>, qint64>> seen;
    counter.forEach([&seen](int row, int column, qint64 count) { seen.push_back({{row, column}, count}); });
    QCOMPARE(seen.size(), expected.size());
    // The map is ordered by row and then column, so the comparison demands that order from the
    // counter as well as the right sums. The copy is needed because the map's keys are const and
    // the list's aren't.
    const std::vector<std::pair<std::pair<int, int>, qint64>> wanted(expected.begin(), expected.end());
    QVERIFY(seen == wanted);
}

// The URL grid keeps the order it is given. The cross grid puts the key and the row's sum before
// the time columns, makes a column only for weekdays that occur, and shows an absent cell as an
// empty text.
void TallyCoreTest::gridTexts()
{
    const TallyGrid urls(std::vector<UrlCount>{{"/index.htm", 4}, {"/a.gif", 2}});
    QCOMPARE(Row(urls, -1), (QStringList{"対象URL", "ｱｸｾｽ数"}));
    QCOMPARE(Row(urls, 1), (QStringList{"/a.gif", "2"}));

    CrossTableBuilder builder;
    builder.add("/a", 7);
    builder.add("/b", 1);
    builder.add("/b", 1);
    const TallyGrid cross(
        builder.finish(QStringLiteral("対象URL"), [](int v) { return TimeUnitHeading(TimeUnit::Weekday, v); }));
    QCOMPARE(Row(cross, -1), (QStringList{"対象URL", "ｱｸｾｽ集計", "日", "土"}));
    QCOMPARE(Row(cross, 0), (QStringList{"/a", "1", "", "1"}));
    QCOMPARE(Row(cross, 1), (QStringList{"/b", "2", "2", ""}));
}

// The sums are 3 for c, 2 for b and 1 for A, and the Sunday column holds 3, 1 and nothing. Columns
// 0 and 1 are the key and the sum, so column 2 is Sunday and 3 Saturday.
void TallyCoreTest::gridSort()
{
    CrossTableBuilder builder;
    builder.add("c", 1);
    builder.add("c", 1);
    builder.add("c", 1);
    builder.add("A", 7);
    builder.add("b", 1);
    builder.add("b", 7);
    TallyGrid grid(
        builder.finish(QStringLiteral("対象URL"), [](int v) { return TimeUnitHeading(TimeUnit::Weekday, v); }));
    // Reads the keys through the grid, so the list shows the order after the latest sort.
    const auto keys = [&grid] {
        QStringList texts;
        for (int row = 0; row < grid.rowCount(); ++row)
            texts.append(grid.cellText(row, 0));
        return texts;
    };
    QCOMPARE(keys(), (QStringList{"A", "b", "c"}));
    grid.sortRows(1, SortDirection::Descending);
    QCOMPARE(keys(), (QStringList{"c", "b", "A"}));
    // Empty cells sort before every count; equal values keep their order.
    grid.sortRows(2, SortDirection::Ascending);
    QCOMPARE(keys(), (QStringList{"A", "b", "c"}));
    grid.sortRows(0, SortDirection::Descending);
    QCOMPARE(keys(), (QStringList{"c", "b", "A"}));
    // The weekday heads stay whatever the order.
    QCOMPARE(grid.headerText(2), QStringLiteral("日"));
    QCOMPARE(grid.headerText(3), QStringLiteral("土"));
    // The cells have moved along with their keys: row 0 is now c with its three Sunday records.
    QCOMPARE(grid.cellText(0, 2), QStringLiteral("3"));
}

// The command line writes each row's CSV line straight from the counts; it
// must be the row's cell texts as CSV fields, in the grid's current order.
void TallyCoreTest::csvLinesAreTheCellTexts()
{
    // The keys hold commas and quotation marks, which a CSV field has to quote, and a repeated
    // pair gives a count above 1.
    CrossTableBuilder builder;
    builder.add("/a,b.htm", "9.9.9.9");
    builder.add("/\"q\".htm", "10.0.0.1");
    builder.add("/\"q\".htm", "10.0.0.1");
    builder.add("/z.htm", "8.8.8.8");
    builder.add("/z.htm", "9.9.9.9");
    TallyGrid cross(builder.finish(QStringLiteral("対象URL")));
    TallyGrid urls(std::vector<UrlCount>{{QStringLiteral("/x,y"), 12}, {QStringLiteral("/"), 3}});
    for (TallyGrid *grid : {&cross, &urls}) {
        for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
            // Sorting both ways by the count makes sure that a line is looked up by its current
            // position, not by the order in which the table was built.
            grid->sortRows(1, direction);
            for (int row = 0; row < grid->rowCount(); ++row) {
                std::string expected;
                for (int column = 0; column < grid->columnCount(); ++column) {
                    if (column > 0)
                        expected.push_back(',');
                    AppendCsvField(expected, grid->cellText(row, column).toStdString());
                }
                expected.append("\r\n");
                // Starts empty for each row, because the line is appended to the text it is given.
                // It includes the line end but no heading.
                std::string line;
                grid->appendCsvLine(line, row);
                QCOMPARE(QString::fromStdString(line), QString::fromStdString(expected));
            }
        }
    }
}

// Compares the SQL word for word. The URL tally groups in SQL and orders by count, largest first,
// and then by URL; the other three queries return one row per record. Filter values stay bound
// parameters and don't enter the text.
void TallyCoreTest::queries()
{
    const SqlCondition filter{QStringLiteral("対象URL like ?"), {QStringLiteral("*.htm")}};
    const BoundSql url = UrlTallySql(filter);
    QCOMPARE(url.text, QStringLiteral("SELECT 対象URL, COUNT(*) AS ｱｸｾｽ数 FROM WWW WHERE 対象URL like ? "
                                      "GROUP BY 対象URL ORDER BY 2 DESC, 1"));
    QCOMPARE(url.values, filter.values);
    // An empty condition has to drop the word WHERE as well, or the statement would not parse.
    QCOMPARE(UrlTallySql({}).text,
             QStringLiteral("SELECT 対象URL, COUNT(*) AS ｱｸｾｽ数 FROM WWW GROUP BY 対象URL ORDER BY 2 DESC, 1"));
    QCOMPARE(ClientUrlScanSql({}).text, QStringLiteral("SELECT ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ, 対象URL FROM WWW"));
    QCOMPARE(UrlTimeScanSql(filter).text, QStringLiteral("SELECT 対象URL, 接続日時 FROM WWW WHERE 対象URL like ?"));
    QCOMPARE(AccessTimeScanSql({}).text, QStringLiteral("SELECT 接続日時 FROM WWW"));
}

// The view's condition and the target's are joined with AND. Both are put in parentheses, so that
// an OR inside one could not reach into the other.
void TallyCoreTest::tallyConditionJoinsViewAndTarget()
{
    ViewState state;
    state.ViewQuery(ViewKind::AccessErrors) =
        ViewQueryRow::ForCondition({QStringLiteral("ｻｰﾋﾞｽ状態 like ?"), {QStringLiteral("4*")}});
    const TargetFilterSettings settings{QStringLiteral("Default.htm"), QString(), QStringLiteral("htm,html")};
    // The typed text is handed over with its blanks. They are dropped when the condition is made,
    // where NOT turns into "not like" and leaves the pattern *.gif.
    const TallyTarget url{TargetUrlChoice::SpecifiedUrl, QStringLiteral(" NOT *.gif ")};

    state.CurrentViewKind = ViewKind::AccessErrors;
    state.TargetChoice = TargetUrlChoice::SpecifiedUrl;
    state.TargetText = QStringLiteral(" NOT *.gif ");
    QCOMPARE(HandedOverTarget(state).choice, url.choice);
    QCOMPARE(HandedOverTarget(state).typedText, url.typedText);
    const SqlCondition both = TallyCondition(state, url, settings);
    QCOMPARE(both.text, QStringLiteral("(ｻｰﾋﾞｽ状態 like ?) AND (対象URL not like ?)"));
    // The values must follow the order of the question marks: the view's first, then the target's.
    QCOMPARE(both.values, (QVariantList{QStringLiteral("4*"), QStringLiteral("*.gif")}));

    state.CurrentViewKind = ViewKind::None;
    // A single condition is used as it is, without parentheses.
    QCOMPARE(TallyCondition(state, url, settings).text, QStringLiteral("対象URL not like ?"));
    // Neither a view nor a target restricts anything, so the condition is empty and the queries
    // get no WHERE.
    QVERIFY(TallyCondition(state, {TargetUrlChoice::AllUrls, {}}, settings).isEmpty());
}

// In this mode the counts pass through unchanged and the day count has no influence. There is no
// daily average, so its line is empty. Weekdays and hours count the same records in two ways and
// therefore both add up to 7.
void TallyCoreTest::chartTotals()
{
    const WeekdayHourValues values = ChartValues(SampleCounts(), ChartMode::Totals, 4);
    QCOMPARE(values.weekday[1], 3.0);
    QCOMPARE(values.hour[8], 2.0);
    QVERIFY(!values.dailyAverage);
    QCOMPARE(ChartAverageLine(values), QString());
    double weekdays = 0, hours = 0;
    for (double v : values.weekday)
        weekdays += v;
    for (double v : values.hour)
        hours += v;
    QCOMPARE(weekdays, 7.0);
    QCOMPARE(hours, 7.0);
}

// Weekdays are divided by how often that weekday occurred, hours by the number of days in the
// period. Monday is 3 / 2 = 1.5, hour 8 is 2 / 4 = 0.5.
void TallyCoreTest::chartAverages()
{
    const WeekdayHourValues values = ChartValues(SampleCounts(), ChartMode::Averages, 4);
    QCOMPARE(ChartValueText(values.weekday[1]), QStringLiteral("1.5")); // 3 on two Mondays
    QCOMPARE(ChartValueText(values.weekday[0]), QStringLiteral("2"));
    // Zero records on zero days must give 0 and not the result of a division by zero.
    QCOMPARE(ChartValueText(values.weekday[2]), QStringLiteral("0")); // no Tuesday at all
    // 1 ÷ 4 = 0.25 rounds half up to 0.3 (not to the even 0.2).
    QCOMPARE(ChartValueText(values.hour[0]), QStringLiteral("0.3"));
    QCOMPARE(ChartValueText(values.hour[8]), QStringLiteral("0.5"));
    QCOMPARE(ChartValueText(values.hour[1]), QStringLiteral("0"));
    QVERIFY(values.dailyAverage);
    // The figure is the sum of the hours' averages after rounding, 0.3 + 0.5 + 0.3 + 0.5 + 0.3 =
    // 1.9, and not 7 / 4 = 1.75. The line below rounds it further to 2.
    QCOMPARE(ChartValueText(*values.dailyAverage), QStringLiteral("1.9"));
    QCOMPARE(ChartAverageLine(values), QStringLiteral("(１日平均 2 件）"));

    // One hour alone is filled, 4,936,200 / 4 = 1,234,050, so the average line must take its
    // figure from the hours. The line groups the digits, the plain value text doesn't.
    WeekdayHourCounts many;
    many.hour[3] = 4'936'200;
    const WeekdayHourValues big = ChartValues(many, ChartMode::Averages, 4);
    QCOMPARE(ChartValueText(big.hour[3]), QStringLiteral("1234050"));
    QCOMPARE(ChartAverageLine(big), QStringLiteral("(１日平均 1,234,050 件）"));
}

// With no days the hours can't be divided, and they come out as 0 instead of infinity. The second
// case has neither records nor weekdays, where 0 / 0 would give a value that equals nothing.
void TallyCoreTest::chartAveragesWithoutDays()
{
    const WeekdayHourValues values = ChartValues(SampleCounts(), ChartMode::Averages, 0);
    for (double v : values.hour)
        QCOMPARE(v, 0.0);
    QCOMPARE(ChartAverageLine(values), QStringLiteral("(１日平均 0 件）"));
    const WeekdayHourValues none = ChartValues(WeekdayHourCounts{}, ChartMode::Averages, 0);
    for (double v : none.weekday)
        QCOMPARE(v, 0.0);
}

// An empty text matters only when a specified URL is chosen, and blanks and tabs count as empty.
void TallyCoreTest::chartRefusal_data()
{
    QTest::addColumn<TargetUrlChoice>("choice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << TargetUrlChoice::SpecifiedUrl << "" << true;
    QTest::newRow("blanks") << TargetUrlChoice::SpecifiedUrl << "  \t" << true;
    QTest::newRow("pattern") << TargetUrlChoice::SpecifiedUrl << "*.htm" << false;
    QTest::newRow("other choice") << TargetUrlChoice::AllUrls << "" << false;
}

void TallyCoreTest::chartRefusal()
{
    QFETCH(TargetUrlChoice, choice);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    // An empty optional means the chart may be drawn; otherwise it holds the notice to show.
    const std::optional<UserNotice> notice = CheckChartTarget({choice, text});
    QCOMPARE(notice.has_value(), refused);
    if (notice)
        QCOMPARE(*notice, (UserNotice{"実行ｴﾗｰ", "指定URLが未入力です。", 10}));
}

void TallyCoreTest::chartTexts()
{
    // The times of day don't appear in the line, and the number of days is passed in separately,
    // not worked out from the two dates. A count of 0 replaces the whole count part by a text of
    // its own.
    const LogPeriod period{QDateTime(QDate(2005, 3, 1), QTime(10, 0)), QDateTime(QDate(2005, 3, 31), QTime(9, 0))};
    QCOMPARE(ChartSummaryLine(1234, period, 31),
             QStringLiteral("件数 = 1,234 ： 2005/03/01(火)～2005/03/31(木) ： 31日間"));
    QCOMPARE(ChartSummaryLine(0, period, 31), QStringLiteral("該当なし ： 2005/03/01(火)～2005/03/31(木) ： 31日間"));

    const WeekdayHourValues values = ChartValues(SampleCounts(), ChartMode::Averages, 4);
    const QStringList without = ChartCsvLines(values, CsvHeadings::Without);
    // The separator sits at index 7, so hour h is at 8 + h and the last hour, 23, at 31.
    QCOMPARE(without.size(), 7 + 1 + 24);
    QCOMPARE(without[1], QStringLiteral("月,1.5"));
    QCOMPARE(without[7], QStringLiteral(","));
    QCOMPARE(without[8], QStringLiteral("0～1,0.3"));
    QCOMPARE(without[31], QStringLiteral("23～24,0.3"));
    const QStringList with = ChartCsvLines(values, CsvHeadings::With);
    // Two headings more, one before each part: the separator moves to index 8 and the second
    // heading follows at 9.
    QCOMPARE(with.size(), 34);
    QCOMPARE(with[0], QStringLiteral("曜日,ｱｸｾｽ数"));
    QCOMPARE(with[9], QStringLiteral("時間帯,ｱｸｾｽ数"));
}

// The URL caption writes its number without grouping, the cross caption with it. Without a view
// the part that names it stays empty, and the rest of the caption remains.
void TallyCoreTest::captions()
{
    QCOMPARE(FormatCount(0), QStringLiteral("0"));
    QCOMPARE(FormatCount(999), QStringLiteral("999"));
    QCOMPARE(FormatCount(1234567), QStringLiteral("1,234,567"));
    QCOMPARE(UrlTallyCaption(ViewKind::AllAddresses, {}, 1234), QStringLiteral("全ｱﾄﾞﾚｽ対象　[集計対象URL = 1234個]"));
    QCOMPARE(UrlTallyCaption(ViewKind::None, {}, 0), QStringLiteral("　[集計対象URL = 0個]"));
    QCOMPARE(CrossTallyCaption(ViewKind::SpecifiedAddress, QStringLiteral("10.*"), 1234),
             QStringLiteral("指定(10.*)対象　[ 1,234件]"));
    QCOMPARE(ChartFrameCaption(ViewKind::SpecifiedAddress, QStringLiteral("10.*")),
             QStringLiteral("集計対象：指定(10.*)ｱﾄﾞﾚｽ"));
    QCOMPARE(ChartFrameCaption(ViewKind::None, {}), QStringLiteral("集計対象："));
    // Without a period the dates are left out, but the separator and the day count stay.
    QCOMPARE(PeriodLine(std::nullopt, 0), QStringLiteral(" ： 0日間"));
}

// The bar's top is the base line minus the height times value / largest value: 1700 - 1400 * 5 /
// 10 = 1000. Smaller numbers are higher up, so a value of 0 stays on the base line.
void TallyCoreTest::chartBars()
{
    QCOMPARE(ChartBarTop(5, 10, 1700, 1400), 1000);
    QCOMPARE(ChartBarTop(10, 10, 1700, 1400), 300);
    QCOMPARE(ChartBarTop(0, 10, 2200, 1900), 2200);
    QCOMPARE(ChartBarTop(0, 0, 2200, 1900), 2200); // all zero: no bar, no division
    // The colours mirror around noon: hours h and 23 - h look alike, as 7 and 16 do. For the
    // morning hours tested they fit 10h, 20h and 35h with a cap of 255, so hour 11 gives 110, 220
    // and 255.
    QCOMPARE(HourBarRgb(0), (std::array<int, 3>{0, 0, 0}));
    QCOMPARE(HourBarRgb(23), (std::array<int, 3>{0, 0, 0}));
    QCOMPARE(HourBarRgb(7), (std::array<int, 3>{70, 140, 245}));
    QCOMPARE(HourBarRgb(16), (std::array<int, 3>{70, 140, 245}));
    QCOMPARE(HourBarRgb(11), (std::array<int, 3>{110, 220, 255}));
    QCOMPARE(HourBarRgb(12), (std::array<int, 3>{110, 220, 255}));
}

// Creates an application object without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TallyCoreTest)
#include "TallyCoreTest.moc"
