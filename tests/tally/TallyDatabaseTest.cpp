/*
 * Checks the tallies of access-log records against real SQLite files made for the run.
 * initTestCase writes two shared fixtures. A small one has results worked out by hand, and a
 * random one has tallies that are compared with counts reached another way: a grouped SQL query, a
 * plain scan, or hashing the texts of the records. Tests that need other data make their own
 * files, so the shared ones keep their content. The helpers at the top bring both sides to a
 * common form, folding letter case where a group may be shown by a different spelling. Later tests
 * also check the decisions behind the faster paths, such as whether a filter scans the table or
 * how an AND is split.
 */
#include "TallyFixture.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/ViewState.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "analyzer/tally/CrossTableBuilder.h"
#include "analyzer/tally/CrossTally.h"
#include "analyzer/tally/RowidSet.h"
#include "analyzer/tally/TableSample.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/ValueFilter.h"
#include "analyzer/tally/TallyGrid.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/UrlTally.h"
#include "analyzer/tally/WeekdayHourTally.h"
#include "common/ErrorReport.h"
#include "support/TestEnvironment.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <map>
#include <set>
#include <string>

using namespace quilvo;

// Lets these types travel through QVariant, which the addColumn and QFETCH calls below need. The
// macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(quilvo::TimeUnit)
Q_DECLARE_METATYPE(quilvo::SqlCondition)

namespace {

using CellMap = std::map<std::pair<QString, QString>, qint64>; // (row key folded, column head) -> count

// Folds ASCII A to Z only, by adding 32 to the code: "host.LAN" becomes "host.lan". Letters
// outside ASCII stay as they are, so two texts that differ in such a letter still count as
// different.
QString Fold(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return folded;
}

// Turns a grid into plain texts that QCOMPARE can check at once. The loop starts at -1 to take the
// headings first, so grid row r lands at index r + 1, and a grid without records still gives one
// list.
QList<QStringList> GridRows(const TallyGrid &grid)
{
    QList<QStringList> rows;
    for (int row = -1; row < grid.rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < grid.columnCount(); ++column)
            texts.append(row < 0 ? grid.headerText(column) : grid.cellText(row, column));
        rows.append(texts);
    }
    return rows;
}

// Row keys are always folded, because the table and the reference may show the same group by
// different spellings. Pass foldColumns for URL columns; time headings are compared as they are.
CellMap Cells(const CrossTable &table, bool foldColumns)
{
    CellMap cells;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        for (const auto &[column, count] : table.cellsOf(int(r))) {
            const QString head = table.columnHeadings[column];
            // Assigns rather than adds on purpose: if the table split one group into two
            // spellings, the later count would overwrite the earlier one and the comparison with
            // the reference would fail. Adding them up would hide the split.
            cells[{Fold(table.rows[r].key), foldColumns ? Fold(head) : head}] = count;
        }
    }
    return cells;
}

// The grouped count the database itself gives, through the Jet-dialect functions.
CellMap Reference(QSqlDatabase db, const QString &rowColumn, const QString &columnExpression,
                  const std::function<QString(const QVariant &)> &head)
{
    QSqlQuery query(db);
    // Groups by column position, so an expression need not be written twice. Both placeholders are
    // filled in one arg call, which keeps a % in the first text from being taken for a
    // placeholder.
    const QString sql =
        QStringLiteral("SELECT %1, %2, COUNT(*) FROM WWW GROUP BY 1, 2").arg(rowColumn, columnExpression);
    // QVERIFY returns without a value and so cannot be used in a function that returns one. A
    // failing reference query ends the whole run instead.
    if (!query.exec(sql))
        qFatal("%s", qPrintable(query.lastError().text()));
    CellMap cells;
    while (query.next())
        cells[{Fold(query.value(0).toString()), head(query.value(1))}] = query.value(2).toLongLong();
    return cells;
}

// Sorts by the raw value and applies head afterwards. Hours therefore come in the order 8, 9, 10,
// where sorting the heading texts would put "10" before "8". The result serves as the expected
// order of headings and row keys.
QStringList DistinctHeads(QSqlDatabase db, const QString &expression,
                          const std::function<QString(const QVariant &)> &head)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT DISTINCT %1 FROM WWW ORDER BY 1").arg(expression)))
        qFatal("%s", qPrintable(query.lastError().text()));
    QStringList heads;
    while (query.next())
        heads.append(head(query.value(0)));
    return heads;
}

// A random fixture of rows records made from seed and changed by sql, made
// once under dir.
QString ChangedFixture(const QString &dir, const QString &name, int rows, int seed, const std::string &sql)
{
    // The directory and name are joined as they are, so dir must end with a separator.
    const QString path = dir + name;
    // A file is recognised by its name alone. On a later call with the same name, rows, seed and
    // sql are ignored, so every different content needs a name of its own. This lets the rows of a
    // data-driven test share one file.
    if (!QFile::exists(path)) {
        test::MakeRandomFixture(path, rows, seed);
        SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadWrite);
        ExecSql(db.get(), sql.c_str(), QStringLiteral("cannot change the fixture"));
    }
    return path;
}

// Checks that the total kept with a row equals the sum of its cells. A failing QCOMPARE leaves
// only this helper: the test is marked as failed, but the caller runs on.
void CheckTotals(const CrossTable &table)
{
    for (size_t r = 0; r < table.rows.size(); ++r) {
        qint64 sum = 0;
        for (const auto &cell : table.cellsOf(int(r)))
            sum += cell.second;
        QCOMPARE(sum, table.rows[r].total);
    }
}

} // namespace

// Qt Test runs the private slots as tests in the order declared, with initTestCase before the
// others. A slot ending in _data is not a test itself; it supplies the rows for the slot of the
// same name, which is run once per row.
class TallyDatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void urlTally();
    void clientUrlTable();
    void urlWeekdayTable();
    void filteredByViewAndTarget();
    void weekdayHourCounts();
    void emptyResult();
    void urlTimeMatchesGroupedQuery_data();
    void urlTimeMatchesGroupedQuery();
    void clientUrlMatchesGroupedQuery();
    void weekdayHourMatchesGroupedQueries();
    void unreadableAccessTime();
    void urlTallyKeepsIndexGroups_data();
    void urlTallyKeepsIndexGroups();
    void wholeTableCountAgreesWithScan_data();
    void wholeTableCountAgreesWithScan();
    void crossTablesAgreeWithHashedTexts_data();
    void crossTablesAgreeWithHashedTexts();
    void clientFilterKeepsWhatSqliteKeeps_data();
    void clientFilterKeepsWhatSqliteKeeps();
    void visitorErrorStopsTheScan();
    void rowidDensity_data();
    void rowidDensity();
    void filterScansTable_data();
    void filterScansTable();
    void splitAnd_data();
    void splitAnd();

private:
    test::TestEnvironment env;
    // Paths of the two shared fixtures, set in initTestCase. Tests should only read these files,
    // since later tests count on their content.
    QString small;
    QString random;
};

void TallyDatabaseTest::initTestCase()
{
    small = env.dir() + QStringLiteral("small.mdb");
    random = env.dir() + QStringLiteral("random.mdb");
    test::MakeSmallFixture(small);
    // The fixed seed keeps the records the same from run to run. urlTallyKeepsIndexGroups builds
    // its changed files from the same 3000 rows and seed 7, so they differ from this one only by
    // the SQL applied.
    test::MakeRandomFixture(random, 3000, 7);
}

void TallyDatabaseTest::urlTally()
{
    TallySource source(small);
    // An empty condition means the whole table. The seven records come back as 4, 2 and 1, the
    // largest count first.
    const std::vector<UrlCount> rows = RunUrlTally(source, {});
    QCOMPARE(int(rows.size()), 3);
    // This group holds more than one spelling, so it is folded here; which spelling is shown is
    // checked in the grid tests.
    QCOMPARE(Fold(rows[0].url), QStringLiteral("/index.htm"));
    QCOMPARE(rows[0].count, 4);
    QCOMPARE(rows[1].url, QStringLiteral("/a.gif"));
    QCOMPARE(rows[1].count, 2);
    QCOMPARE(rows[2].url, QStringLiteral("/b.html"));
    QCOMPARE(rows[2].count, 1);
}

void TallyDatabaseTest::clientUrlTable()
{
    TallySource source(small);
    const TallyGrid grid(RunClientUrlTally(source, {}));
    // An absent combination is an empty text, not "0". Columns are ordered without regard to
    // letter case: by byte value "/Index.htm" would come before "/a.gif", as 'I' is less than 'a'.
    // The totals 3, 2 and 2 add up to the seven records.
    const QList<QStringList> expected{
        {"ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ", "ｱｸｾｽ集計", "/a.gif", "/b.html", "/Index.htm"},
        {"10.0.0.2", "3", "1", "", "2"}, // text order: 10.0.0.2 before 9.1.1.1
        {"192.168.0.5", "2", "", "1", "1"},
        {"9.1.1.1", "2", "1", "", "1"},
    };
    QCOMPARE(GridRows(grid), expected);
}

void TallyDatabaseTest::urlWeekdayTable()
{
    TallySource source(small);
    const TallyGrid grid(RunUrlTimeTally(source, {}, TimeUnit::Weekday));
    // Only weekdays that occur get a column, from Sunday to Saturday. The columns add up to 2, 3
    // and 2, the same figures weekdayHourCounts expects from the other tally.
    const QList<QStringList> expected{
        {"対象URL", "ｱｸｾｽ集計", "日", "月", "土"},
        {"/a.gif", "2", "1", "1", ""},
        {"/b.html", "1", "", "1", ""},
        {"/Index.htm", "4", "1", "1", "2"},
    };
    QCOMPARE(GridRows(grid), expected);
    const TallyGrid hours(RunUrlTimeTally(source, {}, TimeUnit::Hour));
    // Hours are ordered as numbers, 8 and 9 before 10, and hours without records get no column.
    QCOMPARE(GridRows(hours)[0], (QStringList{"対象URL", "ｱｸｾｽ集計", "0", "8", "9", "10", "23"}));
    const TallyGrid dates(RunUrlTimeTally(source, {}, TimeUnit::Date));
    // The 6th is a Saturday, the 7th a Sunday, and the 8th and 15th are both Mondays, which is why
    // the weekday table above has three columns where this one has four.
    QCOMPARE(GridRows(dates)[0],
             (QStringList{"対象URL", "ｱｸｾｽ集計", "2024/01/06", "2024/01/07", "2024/01/08", "2024/01/15"}));
}

void TallyDatabaseTest::filteredByViewAndTarget()
{
    ViewState state;
    // The view's condition has to be stored in the state as well as the view being made current:
    // TallyCondition is handed the state, not the condition.
    state.ViewQuery(ViewKind::AccessErrors) =
        ViewQueryRow::ForCondition(BuildKindCondition(ViewKind::AccessErrors, {}).condition);
    state.CurrentViewKind = ViewKind::AccessErrors;
    const TargetFilterSettings settings{QStringLiteral("Default.htm"), QString(), QStringLiteral("htm,html")};
    TallySource source(small);

    const SqlCondition errors = TallyCondition(state, {TargetUrlChoice::AllUrls, {}}, settings);
    const std::vector<UrlCount> rows = RunUrlTally(source, errors);
    QCOMPARE(int(rows.size()), 1);
    QCOMPARE(rows[0].count, 1);

    // The stored error condition stays in the state but must no longer take part. The count of 5
    // below shows this, as the error view alone keeps a single record.
    state.CurrentViewKind = ViewKind::None;
    const SqlCondition home = TallyCondition(state, {TargetUrlChoice::HomePage, {}}, settings);
    const TallyGrid grid(RunClientUrlTally(source, home));
    QCOMPARE(GridRows(grid)[0], (QStringList{"ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ", "ｱｸｾｽ集計", "/b.html", "/Index.htm"}));
    // The pattern is in capitals while the stored URL is "/a.gif", so this also checks that case
    // is ignored: 7 records less the 2 for the image leave 5.
    const SqlCondition notGif = TallyCondition(state, {TargetUrlChoice::SpecifiedUrl, "not *.GIF"}, settings);
    QCOMPARE(RunWeekdayHourTally(source, notGif).total, 5);
    // The apostrophe would end a string literal early if the pattern were pasted into the SQL
    // unescaped. No URL matches, so the expected answer is an empty table rather than an error.
    const SqlCondition quote = TallyCondition(state, {TargetUrlChoice::SpecifiedUrl, "/it's*"}, settings);
    QCOMPARE(RunUrlTimeTally(source, quote, TimeUnit::Hour).rows.size(), size_t(0));
}

void TallyDatabaseTest::weekdayHourCounts()
{
    TallySource source(small);
    const WeekdayHourCounts counts = RunWeekdayHourTally(source, {});
    QCOMPARE(counts.total, 7);
    // Index 0 is Sunday and index 6 Saturday. Both this array and the hours below add up to the
    // total of 7.
    QCOMPARE(counts.weekday, (std::array<qint64, 7>{2, 3, 0, 0, 0, 0, 2}));
    // Counts different dates, not records: the three Monday records fall on two dates, 8 and 15
    // January, so Monday has 2.
    QCOMPARE(counts.weekdayDays, (std::array<int, 7>{1, 2, 0, 0, 0, 0, 1}));
    std::array<qint64, 24> hours{};
    hours[0] = 1;
    hours[8] = 2;
    hours[9] = 1;
    hours[10] = 2;
    hours[23] = 1;
    QCOMPARE(counts.hour, hours);
}

void TallyDatabaseTest::emptyResult()
{
    TallySource source(small);
    // The filter is valid but matches no record. Each tally must then give an empty result instead
    // of an error, and the grid keeps its two leading headings.
    const SqlCondition none{QStringLiteral("対象URL = ?"), {QStringLiteral("/none")}};
    QVERIFY(RunUrlTally(source, none).empty());
    const TallyGrid grid(RunClientUrlTally(source, none));
    QCOMPARE(GridRows(grid), (QList<QStringList>{{"ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ", "ｱｸｾｽ集計"}}));
    const WeekdayHourCounts counts = RunWeekdayHourTally(source, none);
    QCOMPARE(counts.total, 0);
    QCOMPARE(counts.weekdayDays, (std::array<int, 7>{}));
}

void TallyDatabaseTest::urlTimeMatchesGroupedQuery_data()
{
    // Each row pairs a unit with the SQL expression that should form the same groups in the
    // reference query.
    QTest::addColumn<TimeUnit>("unit");
    QTest::addColumn<QString>("expression");
    QTest::newRow("hour") << TimeUnit::Hour << "DatePart('h', 接続日時)";
    QTest::newRow("date") << TimeUnit::Date << "ShortDate(接続日時)";
    QTest::newRow("weekday") << TimeUnit::Weekday << "DatePart('w', 接続日時)";
    QTest::newRow("month") << TimeUnit::Month << "DatePart('m', 接続日時)";
    QTest::newRow("quarter") << TimeUnit::Quarter << "DatePart('q', 接続日時)";
    QTest::newRow("year") << TimeUnit::Year << "DatePart('yyyy', 接続日時)";
    QTest::newRow("day") << TimeUnit::DayOfMonth << "DatePart('d', 接続日時)";
}

void TallyDatabaseTest::urlTimeMatchesGroupedQuery()
{
    QFETCH(TimeUnit, unit);
    QFETCH(QString, expression);
    // A date already comes from the query as text and is its own heading. The other units come as
    // numbers and are given the heading the table would use for them.
    const auto head = [unit](const QVariant &value) {
        return unit == TimeUnit::Date ? value.toString() : TimeUnitHeading(unit, value.toInt());
    };
    TallySource source(random);
    const CrossTable table = RunUrlTimeTally(source, {}, unit);
    const LogDatabase db(random, LogAccess::ReadOnly);
    QCOMPARE(Cells(table, false), Reference(db.database(), QStringLiteral("対象URL"), expression, head));
    // Cells are held in a sorted map, so the comparison above says nothing about order. The order
    // of columns is checked here and that of rows just below.
    QCOMPARE(table.columnHeadings, DistinctHeads(db.database(), expression, head));
    // Keys are folded because the spelling the query happens to return for a group need not be the
    // one the table shows.
    QStringList keys;
    for (const CrossTable::Row &row : table.rows)
        keys.append(Fold(row.key));
    QCOMPARE(keys, DistinctHeads(db.database(), QStringLiteral("対象URL"),
                                 [](const QVariant &v) { return Fold(v.toString()); }));
    CheckTotals(table);
}

void TallyDatabaseTest::clientUrlMatchesGroupedQuery()
{
    TallySource source(random);
    const SqlCondition ok{QStringLiteral("ｻｰﾋﾞｽ状態 like ?"), {QStringLiteral("2*")}};
    const CrossTable table = RunClientUrlTally(source, {});
    const LogDatabase db(random, LogAccess::ReadOnly);
    // Both rows and columns are texts here, so both sides are folded, unlike in the time tables.
    const auto text = [](const QVariant &v) { return Fold(v.toString()); };
    QCOMPARE(Cells(table, true),
             Reference(db.database(), QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ"), QStringLiteral("対象URL"), text));
    QStringList heads;
    for (const QString &h : table.columnHeadings)
        heads.append(Fold(h));
    QCOMPARE(heads, DistinctHeads(db.database(), QStringLiteral("対象URL"), text));
    QCOMPARE(int(table.rows.size()), 5); // host.LAN and HOST.lan are one client
    CheckTotals(table);
    // With the filter on, the row totals together must equal a plain COUNT(*). That query has the
    // pattern written out in its text, while the tally binds it as a value, so the two forms are
    // checked against each other.
    qint64 all = 0;
    for (const CrossTable::Row &row : RunClientUrlTally(source, ok).rows)
        all += row.total;
    QSqlQuery count(db.database());
    QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*) FROM WWW WHERE ｻｰﾋﾞｽ状態 like '2*'")) && count.next());
    QCOMPARE(all, count.value(0).toLongLong());
}

void TallyDatabaseTest::weekdayHourMatchesGroupedQueries()
{
    TallySource source(random);
    const SqlCondition filter{QStringLiteral("対象URL like ?"), {QStringLiteral("*.htm")}};
    const WeekdayHourCounts counts = RunWeekdayHourTally(source, filter);
    const LogDatabase db(random, LogAccess::ReadOnly);
    QSqlQuery query(db.database());
    // Runs a two-column query, group number and count, with the URL pattern bound to its one
    // placeholder. Groups without records are simply missing from the map, so the loops below read
    // them as 0.
    const auto column = [&query](const QString &sql) {
        std::map<int, qint64> values;
        query.prepare(sql);
        query.addBindValue(QStringLiteral("*.htm"));
        if (!query.exec())
            qFatal("%s", qPrintable(query.lastError().text()));
        while (query.next())
            values[query.value(0).toInt()] = query.value(1).toLongLong();
        return values;
    };
    const auto weekdays =
        column(QStringLiteral("SELECT Weekday(接続日時), COUNT(*) FROM WWW WHERE 対象URL like ? GROUP BY 1"));
    const auto hours =
        column(QStringLiteral("SELECT DatePart('h', 接続日時), COUNT(*) FROM WWW WHERE 対象URL like ? GROUP BY 1"));
    // The inner DISTINCT reduces the records to one row per calendar date, so the outer count
    // gives the number of dates for each weekday rather than the number of records.
    const auto days = column(QStringLiteral("SELECT Weekday(d), COUNT(*) FROM (SELECT DISTINCT date(接続日時) AS d "
                                            "FROM WWW WHERE 対象URL like ?) GROUP BY 1"));
    qint64 total = 0;
    for (int j = 0; j < 7; ++j) {
        // Weekday counts from 1 for Sunday while the array starts at 0, hence j + 1.
        QCOMPARE(counts.weekday[size_t(j)], weekdays.count(j + 1) ? weekdays.at(j + 1) : 0);
        QCOMPARE(qint64(counts.weekdayDays[size_t(j)]), days.count(j + 1) ? days.at(j + 1) : 0);
        total += counts.weekday[size_t(j)];
    }
    for (int h = 0; h < 24; ++h)
        QCOMPARE(counts.hour[size_t(h)], hours.count(h) ? hours.at(h) : 0);
    QCOMPARE(counts.total, total);
    // Without this the test would also pass if the pattern matched nothing, as zeros would then be
    // compared with zeros.
    QVERIFY(total > 0);
}

void TallyDatabaseTest::unreadableAccessTime()
{
    const QString path = env.dir() + QStringLiteral("bad.mdb");
    MakeLogMdb(path);
    {
        // The inner block ends the writer's life before TallySource opens the same file.
        LogTableWriter writer(path);
        LogRow row;
        row.clientAddress = "10.0.0.1";
        // A date in this form, with a month name and no time of day, must make both time tallies
        // throw. Skipping the record silently would give counts that look complete.
        row.accessTime = "07/Jan/2024";
        row.url = "/";
        writer.append(row);
        writer.commit();
    }
    TallySource source(path);
    QVERIFY_THROWS_EXCEPTION(StepError, RunUrlTimeTally(source, {}, TimeUnit::Hour));
    QVERIFY_THROWS_EXCEPTION(StepError, RunWeekdayHourTally(source, {}));
    // A missing file is refused as soon as the source is constructed, not at the first query.
    QVERIFY_THROWS_EXCEPTION(StepError, TallySource(env.dir() + QStringLiteral("absent.mdb")));
}

void TallyDatabaseTest::urlTallyKeepsIndexGroups_data()
{
    // The name is a key of the map in the test, not a path. An unknown key makes the at call there
    // throw.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<SqlCondition>("filter");
    // Status texts such as "404 Not Found" are compared as text: from '4' up to but not including
    // '6' takes in those that begin with 4 or 5.
    QTest::newRow("errors") << "random" << SqlCondition{QStringLiteral("ｻｰﾋﾞｽ状態 >= '4' AND ｻｰﾋﾞｽ状態 < '6'"), {}};
    QTest::newRow("client") << "random"
                            << SqlCondition{QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ like ?"), {QStringLiteral("host*")}};
    QTest::newRow("URL range") << "random"
                               << SqlCondition{QStringLiteral("対象URL >= ? AND 対象URL < ?"),
                                               {QStringLiteral("/i"), QStringLiteral("/j")}};
    QTest::newRow("whole table") << "random" << SqlCondition{};
    QTest::newRow("whole small table, equal counts") << "small" << SqlCondition{};
    QTest::newRow("whole table, NULL URLs") << "null URLs" << SqlCondition{};
    QTest::newRow("most records, NULL URLs")
        << "null URLs" << SqlCondition{QStringLiteral("ｻｰﾋﾞｽ状態 like ?"), {QStringLiteral("2*")}};
    // An aborted import leaves a file without its text indexes.
    QTest::newRow("whole table, no URL index") << "unindexed" << SqlCondition{};
}

// A filtered tally sorts the kept records, the whole table is tallied in
// URL ranges two at a time, instead of one walk of the URL index: the same
// groups (the NULL URLs one of them), shown by the same text ("/index.htm"
// and "/INDEX.HTM" are one group) and in the same order.
void TallyDatabaseTest::urlTallyKeepsIndexGroups()
{
    QFETCH(QString, fixture);
    QFETCH(SqlCondition, filter);
    // With rowids from 1 to 3000 this empties the URL of 30 records, 97, 194 and so on up to 2910.
    // They are spread over the table and must still end up in one group.
    const QString nullUrls = ChangedFixture(env.dir(), QStringLiteral("null-urls.mdb"), 3000, 7,
                                            "UPDATE WWW SET 対象URL = NULL WHERE rowid % 97 = 0;");
    const QString unindexed =
        ChangedFixture(env.dir(), QStringLiteral("no-url-index.mdb"), 3000, 7, "DROP INDEX 対象URL;");
    const std::map<QString, QString> files{
        {"small", small}, {"random", random}, {"null URLs", nullUrls}, {"unindexed", unindexed}};
    TallySource source(files.at(fixture));
    // Makes sure that the statement used as reference really walks the URL index. Otherwise the
    // test would no longer compare two different ways. The file without that index is left out, as
    // its plan cannot name it.
    if (fixture != "unindexed")
        QVERIFY(source.queryPlan(UrlTallySql(filter)).join(' ').contains("INDEX 対象URL"));
    std::vector<UrlCount> byIndex;
    source.forEachRow(UrlTallySql(filter), [&byIndex](sqlite3_stmt *row) {
        // The text is a view into SQLite's row buffer, which is no longer valid once the statement
        // steps on, so it is copied into a QString here.
        const std::string_view url = ColumnText(row, 0);
        byIndex.push_back({QString::fromUtf8(url.data(), qsizetype(url.size())), sqlite3_column_int64(row, 1)});
    });
    const std::vector<UrlCount> tallied = RunUrlTally(source, filter);
    // Two empty results would be equal too, and would prove nothing.
    QVERIFY(!tallied.empty());
    QCOMPARE(tallied.size(), byIndex.size());
    for (size_t i = 0; i < tallied.size(); ++i) {
        // Compared place by place, so URLs with equal counts must come in the same order as well.
        QCOMPARE(tallied[i].url, byIndex[i].url);
        QCOMPARE(tallied[i].count, byIndex[i].count);
    }
}

void TallyDatabaseTest::wholeTableCountAgreesWithScan_data()
{
    QTest::addColumn<QStringList>("times");
    // The times sit on both sides of the edges that a count by ranges could get wrong: the last
    // second of a day, midnight, the last second of an hour, the turn of a year, and the same time
    // twice.
    QTest::newRow("dates and hour edges") << QStringList{"2024-01-06 23:59:59", "2024-01-07 00:00:00",
                                                         "2024-01-07 09:30:00", "2024-01-07 09:59:59",
                                                         "2024-01-08 10:00:00", "2024-12-31 23:00:00",
                                                         "2025-01-01 00:00:00", "2025-01-01 00:00:00"};
    QTest::newRow("empty table") << QStringList{};
    // From here on the times have unusual forms. The rows do not say whether such a time is
    // accepted; the test asks only that both ways of counting treat it alike.
    QTest::newRow("hour without minutes") << QStringList{"2024-01-07 09", "2024-01-07 10:00:00"};
    QTest::newRow("no time") << QStringList{"", "2024-01-07 10:00:00"};
    QTest::newRow("one-digit hour") << QStringList{"2024-01-07 0:", "2024-01-07 10:00:00"};
    QTest::newRow("T between date and time") << QStringList{"2024-01-07T10:00:00", "2024-01-07 10:00:00"};
    QTest::newRow("hour 24") << QStringList{"2024-01-07 24:00:00", "2024-01-08 00:00:00"};
}

// The whole table is counted through the time index; a filter that keeps
// every row takes the scan. Both give the same counts, or both refuse.
void TallyDatabaseTest::wholeTableCountAgreesWithScan()
{
    QFETCH(QStringList, times);
    // Every data row uses this same path, so the file has to be made anew each time. Records left
    // from the row before would spoil the next, above all the empty table.
    const QString path = env.dir() + QStringLiteral("times.mdb");
    MakeLogMdb(path);
    {
        LogTableWriter writer(path);
        std::vector<std::string> texts;
        for (const QString &time : times)
            texts.push_back(time.toStdString());
        for (const std::string &time : texts) {
            LogRow row;
            row.accessTime = time;
            row.url = "/";
            writer.append(row);
        }
    }
    {
        // Not MakeLogIndex: its period read refuses the odd times on purpose.
        SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadWrite);
        BuildLogIndexes(db.get(), path);
    }
    TallySource source(path);
    // Turns a refusal into an empty optional, so that two refusals can be compared like two
    // results. Other exceptions are not caught and fail the test.
    const auto run = [&source](const SqlCondition &filter) -> std::optional<WeekdayHourCounts> {
        try {
            return RunWeekdayHourTally(source, filter);
        } catch (const StepError &) {
            return std::nullopt;
        }
    };
    const std::optional<WeekdayHourCounts> scan = run({QStringLiteral("1 = 1"), {}});
    const std::optional<WeekdayHourCounts> whole = run({});
    QCOMPARE(whole.has_value(), scan.has_value());
    // After the comparison above, no scan result means no whole-table result either. Returning
    // here keeps the lines below from reading an empty optional.
    if (!scan)
        return;
    QCOMPARE(whole->total, scan->total);
    QCOMPARE(whole->weekday, scan->weekday);
    QCOMPARE(whole->weekdayDays, scan->weekdayDays);
    QCOMPARE(whole->hour, scan->hour);
}

// Defines main with an application object that needs no display. It needs only the class
// declaration, so the slots defined after it are run as well.
QTEST_GUILESS_MAIN(TallyDatabaseTest)
void TallyDatabaseTest::crossTablesAgreeWithHashedTexts_data()
{
    QTest::addColumn<SqlCondition>("filter");
    // The text is SQL appended to the changes that all rows of this test share; an empty one
    // leaves just the shared changes.
    QTest::addColumn<QString>("file"); // how the file differs from an imported one
    QTest::newRow("whole table") << SqlCondition{} << QString();
    QTest::newRow("most records") << SqlCondition{QStringLiteral("ｻｰﾋﾞｽ状態 like ?"), {QStringLiteral("2*")}}
                                  << QString();
    QTest::newRow("a third") << SqlCondition{QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ like ?"), {QStringLiteral("host*")}}
                             << QString();
    QTest::newRow("few records") << SqlCondition{QStringLiteral("ｻｰﾋﾞｽ状態 like ?"), {QStringLiteral("4*")}}
                                 << QString();
    QTest::newRow("few records, found by an index")
        << SqlCondition{QStringLiteral("対象URL = ?"), {QStringLiteral("/rare.htm")}} << QString();
    // An aborted import leaves a file without its text indexes.
    QTest::newRow("whole table, no text index") << SqlCondition{}
                                                << QStringLiteral("DROP INDEX 対象URL; DROP INDEX ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ;");
    // Indexes walked by SQLite instead of read from the file's pages.
    QTest::newRow("whole table, write-ahead log") << SqlCondition{} << QStringLiteral("PRAGMA journal_mode = WAL;");
    QTest::newRow("a third, write-ahead log")
        << SqlCondition{QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ like ?"), {QStringLiteral("host*")}}
        << QStringLiteral("PRAGMA journal_mode = WAL;");
}

// The cross tables number the texts of a large filter's records through the
// column indexes; they must give exactly what hashing every record's texts
// gives: the same groups, each shown by its smallest spelling among the kept
// records, NULL texts counted as empty ones.
void TallyDatabaseTest::crossTablesAgreeWithHashedTexts()
{
    QFETCH(SqlCondition, filter);
    QFETCH(QString, file);
    // "/Rare.htm" sorts first but only an error shows it; two NULL texts.
    const std::string changes = std::string("INSERT INTO WWW (ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ, 接続日時, ｻｰﾋﾞｽ状態, 対象URL) VALUES"
                                            " ('10.0.0.1', '2023-05-01 10:00:00', '404 Not Found', '/Rare.htm'),"
                                            " ('HOST.LAN', '2023-05-01 11:00:00', '200 OK', '/rare.htm'),"
                                            " ('host.lan', '2023-05-02 12:00:00', '200 OK', '/RARE.htm');"
                                            "UPDATE WWW SET 対象URL = NULL WHERE rowid IN (5, 2000);"
                                            "UPDATE WWW SET ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ = NULL WHERE rowid = 7;") +
                                file.toStdString();
    // The hash of the extra SQL goes into the name because ChangedFixture reuses a file by name
    // alone. Rows with the same extra SQL share a file, while those that drop indexes or change
    // the journal mode get their own.
    const QString path = ChangedFixture(env.dir(), QStringLiteral("spellings-%1.mdb").arg(qHash(file)), 3000, 11, changes);
    TallySource source(path);
    // These two builders are fed every kept record's texts and give the reference tables. One pass
    // over the records fills both.
    CrossTableBuilder clientUrl;
    CrossTableBuilder urlHour;
    const QString where = filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter.text;
    source.forEachRow({QStringLiteral("SELECT ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ, 対象URL, 接続日時 FROM WWW") + where, filter.values},
                      [&](sqlite3_stmt *row) {
                          clientUrl.add(ColumnText(row, 0), ColumnText(row, 1));
                          // The optional is dereferenced unchecked, so every access time in this
                          // fixture must have a readable hour, including those of the inserted
                          // records.
                          urlHour.add(ColumnText(row, 1), *TimeUnitValue(TimeUnit::Hour, ColumnText(row, 2)));
                      });
    const auto hourHeading = [](int value) { return TimeUnitHeading(TimeUnit::Hour, value); };
    // Comparing finished grids covers the groups, their spelling, the order, the totals and the
    // cells at once.
    QCOMPARE(GridRows(TallyGrid(RunClientUrlTally(source, filter))),
             GridRows(TallyGrid(clientUrl.finish(QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ")))));
    QCOMPARE(GridRows(TallyGrid(RunUrlTimeTally(source, filter, TimeUnit::Hour))),
             GridRows(TallyGrid(urlHour.finish(QStringLiteral("対象URL"), hourHeading))));
}

void TallyDatabaseTest::clientFilterKeepsWhatSqliteKeeps_data()
{
    QTest::addColumn<SqlCondition>("filter");
    ViewConditionInputs inputs;
    // The second pattern makes the fixture's host names count as private, so both views have to
    // deal with names in mixed letter case as well as numeric addresses.
    inputs.privateAddressList[0] = QStringLiteral("192.168.*");
    inputs.privateAddressList[1] = QStringLiteral("host.*");
    QTest::newRow("global view") << BuildKindCondition(ViewKind::GlobalAddresses, inputs).condition;
    QTest::newRow("private view") << BuildKindCondition(ViewKind::PrivateAddresses, inputs).condition;
    // Neither inserted spelling, "HOST.LAN" or "host.lan", equals this one exactly, so a
    // comparison by bytes would miss them.
    QTest::newRow("typed, other case") << SqlCondition{QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ = ?"), {QStringLiteral("HOST.lan")}};
    // Letter case decides here: by byte value "HOST.LAN" lies below "b", since 'H' is less than
    // 'b', but with case ignored it lies above.
    QTest::newRow("below a text") << SqlCondition{QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ < ?"), {QStringLiteral("b")}};
    // SQL keeps NULL and the empty text apart: this row finds the inserted NULL addresses and the
    // next one the inserted empty address. The cross tables, by contrast, count both as one group.
    QTest::newRow("NULL addresses") << SqlCondition{QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ IS NULL"), {}};
    QTest::newRow("empty addresses") << SqlCondition{QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ = ''"), {}};
    // The address side along the index, the other side on the table.
    QTest::newRow("global view, normal requests")
        << SqlCondition::And(BuildKindCondition(ViewKind::GlobalAddresses, inputs).condition, NormalOnlyTerm());
    // Here the address condition is the second side of the AND, in the row before it is the first,
    // so both positions are covered.
    QTest::newRow("errors, typed address") << SqlCondition::And(
        ErrorTerm(), {QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ like ?"), {QStringLiteral("host*")}});
}

// A filter on the client address alone (or the address side of an AND) is
// tested once per address, apart from the table: it must keep exactly the records SQLite keeps, whatever the
// letter case, for NULL and empty addresses too.
void TallyDatabaseTest::clientFilterKeepsWhatSqliteKeeps()
{
    QFETCH(SqlCondition, filter);
    const QString path = ChangedFixture(
        env.dir(), QStringLiteral("addresses.mdb"), 600, 5,
        "INSERT INTO WWW (ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ, 接続日時, ｻｰﾋﾞｽ状態, 対象URL) VALUES"
        " (NULL, '2023-05-01 10:00:00', '200 OK', '/a'), ('', '2023-05-01 10:00:01', '200 OK', '/a'),"
        " ('HOST.LAN', '2023-05-01 11:00:00', '200 OK', '/a'), ('host.lan', '2023-05-01 11:00:01', '200 OK', '/a'),"
        " ('Alpha', '2023-05-01 11:00:02', '200 OK', '/a'), ('192.168.0.9', '2023-05-01 11:00:03', '200 OK', '/a'),"
        " (NULL, '2023-05-01 12:00:00', '200 OK', '/a'), ('HOST.LAN', '2023-05-01 12:00:01', '404 Not Found', '/a');");
    TallySource source(path);
    // Confirms that the filter takes the path under test. If it did not, the comparison below
    // could pass without ever testing an address on its own.
    QVERIFY(GathersAlongAddressIndex(source, filter));
    std::set<qint64> expected;
    source.forEachRow({QStringLiteral("SELECT rowid FROM WWW WHERE ") + filter.text, filter.values},
                      [&expected](sqlite3_stmt *row) { expected.insert(sqlite3_column_int64(row, 0)); });
    QVERIFY(!expected.empty());
    const RowidSet kept = KeptRowids(source, filter);
    std::set<qint64> got;
    // Asks about rowids beyond both ends of the table too, 0 and 64 past the last, so a set that
    // claims rows which do not exist is also caught.
    for (qint64 rowid = 0; rowid <= source.lastRowid() + 64; ++rowid) {
        if (kept.contains(rowid))
            got.insert(rowid);
    }
    QCOMPARE(got, expected);
}

// An error thrown while the records are handed over stops the scan and
// reaches the caller as it was thrown; the connection goes on working.
void TallyDatabaseTest::visitorErrorStopsTheScan()
{
    TallySource source(random);
    int seen = 0;
    QVERIFY_THROWS_EXCEPTION(StepError, source.visitRecords(RowidScan({}), [&seen](RecordValues) {
        if (++seen == 10)
            throw StepError(QStringLiteral("stop"));
    }));
    // Exactly 10 means that no further record was handed over after the throw.
    QCOMPARE(seen, 10);
    qint64 rows = 0;
    source.visitRecords(RowidScan({}), [&rows](RecordValues) { ++rows; });
    // The random fixture has no gaps in its rowids, which start at 1, so the number of records
    // equals the last rowid. A scan cut short would give less.
    QCOMPARE(rows, source.lastRowid());
}

void TallyDatabaseTest::rowidDensity_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<bool>("close");
    // The rows place the limit by how full the range up to the last rowid is: 6000 records left
    // out of 12000 still lie close, 3000 out of 12000 do not.
    QTest::newRow("as imported") << 12000 << QString() << true;
    QTest::newRow("every other row deleted") << 12000 << QStringLiteral("rowid % 2 = 0") << true;
    QTest::newRow("three rows in four deleted") << 12000 << QStringLiteral("rowid % 4 <> 0") << false;
    // Removes 9001 rows in one piece and leaves 2999 with the last rowid still 12000. Where the
    // gaps lie makes no difference to the answer.
    QTest::newRow("deleted in a block") << 12000 << QStringLiteral("rowid BETWEEN 2000 AND 11000") << false;
    // Just 300 of 3000 records remain, a smaller share than in the rows above, yet the expected
    // answer is true: a small table counts as close however thin it is.
    QTest::newRow("small table, most rows deleted") << 3000 << QStringLiteral("rowid % 10 <> 0") << true;
}

// The cross tables keep a key per rowid up to the last one: a table whose
// rowids were mostly given up must be counted otherwise.
void TallyDatabaseTest::rowidDensity()
{
    QFETCH(int, rows);
    QFETCH(QString, deleted);
    QFETCH(bool, close);
    // SELECT 1 changes nothing and stands in when no rows are to be deleted.
    const std::string sql = deleted.isEmpty() ? std::string("SELECT 1") : "DELETE FROM WWW WHERE " + deleted.toStdString();
    TallySource source(ChangedFixture(env.dir(), QStringLiteral("density-%1.mdb").arg(QTest::currentDataTag()), rows,
                                      3, sql));
    QCOMPARE(RowidsLieClose(source), close);
}

void TallyDatabaseTest::filterScansTable_data()
{
    QTest::addColumn<SqlCondition>("filter");
    QTest::addColumn<bool>("scans");
    QTest::newRow("status") << SqlCondition{QStringLiteral("(ｻｰﾋﾞｽ状態 >= '4' AND ｻｰﾋﾞｽ状態 < '6')"), {}} << true;
    // The address column has an index, but this pattern match is not answered by seeking in it, so
    // every row is read all the same.
    QTest::newRow("pattern on an indexed column")
        << SqlCondition{QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ like ?"), {QStringLiteral("host*")}} << true;
    QTest::newRow("one URL") << SqlCondition{QStringLiteral("対象URL = ?"), {QStringLiteral("/a")}} << false;
    // The character '/' directly follows '.', so the range from "10." up to "10/" holds just the
    // texts that begin with "10.". Written as a range, the condition can be answered by an index
    // seek, unlike the pattern above.
    QTest::newRow("address ranges") << SqlCondition{QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ >= ? AND ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ < ?"),
                                                    {QStringLiteral("10."), QStringLiteral("10/")}}
                                    << false;
}

// A filter SQLite answers by reading every row is counted along the indexes
// whatever it keeps; one it seeks through an index is not.
void TallyDatabaseTest::filterScansTable()
{
    QFETCH(SqlCondition, filter);
    QFETCH(bool, scans);
    TallySource source(random);
    QCOMPARE(FilterScansTable(source, filter), scans);
}

void TallyDatabaseTest::splitAnd_data()
{
    QTest::addColumn<SqlCondition>("filter");
    QTest::addColumn<SqlCondition>("first"); // empty: not an AND
    QTest::addColumn<SqlCondition>("second");
    // The sides are made to mislead a simple search for brackets: this one has a closing bracket
    // inside a string and an OR of its own, the next an AND of its own and an opening bracket
    // inside a quoted name. They carry one and two values, so the split must also deal the values
    // a*, 1 and 2 out to the right side.
    const SqlCondition a{QStringLiteral("x like ? OR y = ')'"), {QStringLiteral("a*")}};
    const SqlCondition b{QStringLiteral("(z >= ?) AND (\"w(\" < ?)"), {1, 2}};
    const SqlCondition c{QStringLiteral("v IS NULL"), {}};
    QTest::newRow("two sides") << SqlCondition::And(a, b) << a << b;
    // Only the outermost AND is split; the first side comes back whole, still an AND itself.
    QTest::newRow("nested") << SqlCondition::And(SqlCondition::And(a, c), b) << SqlCondition::And(a, c) << b;
    QTest::newRow("or") << SqlCondition::Or(a, b) << SqlCondition{} << SqlCondition{};
    // One side reads like an AND, but the condition as a whole is an OR and must be left alone.
    QTest::newRow("and, then or") << SqlCondition::Or(SqlCondition{QStringLiteral("(p) AND (q)"), {}}, c)
                                  << SqlCondition{} << SqlCondition{};
    QTest::newRow("a side alone") << a << SqlCondition{} << SqlCondition{};
    // Starts and ends with a bracket and has an AND between two bracketed parts, but the bracket
    // opened after AND closes before the end. AND binds tighter than OR, so splitting at the AND
    // would change the meaning.
    QTest::newRow("sides that close early") << SqlCondition{QStringLiteral("(p) AND (q) OR (r)"), {}} << SqlCondition{}
                                            << SqlCondition{};
}

// Only a filter that SqlCondition::And made is taken apart, into exactly its sides.
void TallyDatabaseTest::splitAnd()
{
    QFETCH(SqlCondition, filter);
    QFETCH(SqlCondition, first);
    QFETCH(SqlCondition, second);
    const auto sides = SplitAnd(filter);
    // An empty first side in the data stands for a filter that must not be split.
    QCOMPARE(sides.has_value(), !first.isEmpty());
    if (sides) {
        QCOMPARE(sides->first, first);
        QCOMPARE(sides->second, second);
    }
}

#include "TallyDatabaseTest.moc"
