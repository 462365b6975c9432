// The file store gives what the program's own SQLite routines give, and reads
// the rows in each order it promises.
#include "analyzer/store/FileStore.h"
#include "analyzer/browse/ListQuery.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/logdb/ImportTarget.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/store/StoreLocation.h"
#include "analyzer/store/StoreRowCopy.h"
#include "analyzer/logdb/FileImportTarget.h"
#include "analyzer/tally/CrossTally.h"
#include "analyzer/tally/TallyGrid.h"
#include "analyzer/tally/TallySource.h"
#include "support/TestEnvironment.h"
#include "tally/TallyFixture.h"
#include <QSqlQuery>
#include <QtTest>
#include <atomic>

using namespace quilvo;

// Holds the file store to the results of the SQLite routines that work on the same file, and
// checks row order, import, copying, refusal and cancelling. Grids and rows are first turned into
// text by the helpers below, so that one comparison covers headers, order, values and NULLs. Most
// of the work is done on small files made inside the tests; a random file from initTestCase serves
// the comparison and the copy. SqlCondition is declared as a metatype because the filters are
// passed as a test column.
Q_DECLARE_METATYPE(quilvo::SqlCondition)

namespace {

// Headers on the first line, then the grid's own CSV lines, so two equal texts mean the same
// columns, the same cells and the same row order.
std::string GridText(const TallyGrid &grid)
{
    std::string text;
    for (int column = 0; column < grid.columnCount(); ++column)
        text += grid.headerText(column).toStdString() + '|';
    text += '\n';
    for (int row = 0; row < grid.rowCount(); ++row)
        grid.appendCsvLine(text, row);
    return text;
}

// Writes NULL as a word, which keeps it apart from an empty text; StatementRows does the same, so
// the two lists can be compared directly.
QString RowText(const StoredRow &row)
{
    QStringList texts;
    for (size_t i = 0; i < row.texts.size(); ++i)
        texts.append(row.null[i] ? QStringLiteral("NULL")
                                 : QString::fromUtf8(row.texts[i].data(), qsizetype(row.texts[i].size())));
    return texts.join(QLatin1Char('|'));
}

QStringList VisitedRows(LogStore &store, const SqlCondition &filter, RowOrder order)
{
    QStringList rows;
    // The text is built inside the visitor, while the row is at hand, and the answer true asks for
    // all rows.
    store.visitRows(filter, order, [&rows](const StoredRow &row) {
        rows.append(RowText(row));
        return true;
    });
    return rows;
}

// The rows of query's statement as the list window pages them.
QStringList StatementRows(TallySource &source, const BoundSql &query)
{
    QStringList rows;
    const SqliteStatement statement = source.prepare(query.text, query.values);
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        QStringList texts;
        // Reads eight columns by position, the width of WWW; an invalid QVariant stands for SQL
        // NULL.
        for (int i = 0; i < 8; ++i) {
            const QVariant value = ColumnValue(statement.get(), i);
            texts.append(value.isValid() ? value.toString() : QStringLiteral("NULL"));
        }
        rows.append(texts.join(QLatin1Char('|')));
    }
    return rows;
}

// Fills the row by position, in the column order of the table. User name, status, method and
// parameters are fixed, so tests can tell rows apart by address, time, byte count and URL alone.
LogRow Row(std::string_view address, std::string_view time, qint64 bytes, std::string_view url)
{
    return LogRow{address, "-", time, bytes, "200 OK", "GET", url, ""};
}

} // namespace

// env provides the folder for the files, and path names the random file that initTestCase fills
// once. That file is only read by the tests; those that write make a file under another name in
// the same folder.
class FileStoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsTheFileRoutines_data();
    void sameAsTheFileRoutines();
    void timeThenAllIsByteOrder();
    void importTargetMakesTheFile();
    void rowsCopiedIntoAnotherStore();
    void refusesOtherTables();
    void cancelCheckEndsTheCalls();

private:
    test::TestEnvironment env;
    QString path;
};

void FileStoreTest::initTestCase()
{
    path = env.dir() + QStringLiteral("random.mdb");
    // The 3000 rows are counted again in rowsCopiedIntoAnotherStore, so the two numbers have to
    // change together.
    test::MakeRandomFixture(path, 3000, 24);
}

void FileStoreTest::sameAsTheFileRoutines_data()
{
    QTest::addColumn<SqlCondition>("filter");
    QTest::newRow("every record") << SqlCondition{};
    QTest::newRow("errors") << ErrorTerm();
    QTest::newRow("Jet pattern") << SqlCondition{QStringLiteral("対象URL like ?"), {QStringLiteral("/img*")}};
    // The bounds have no clock and are compared as text. "2023-03-01 00:00:00" sorts after its own
    // prefix "2023-03-01", so the filter takes in the whole of March and April.
    QTest::newRow("period") << SqlCondition{QStringLiteral("接続日時 >= ? AND 接続日時 < ?"),
                                            {QStringLiteral("2023-03-01"), QStringLiteral("2023-05-01")}};
    // Matches no row, which exercises the empty results: no period, zero counts and empty grids.
    QTest::newRow("nothing") << SqlCondition{QStringLiteral("対象URL = ?"), {QStringLiteral("/none")}};
}

void FileStoreTest::sameAsTheFileRoutines()
{
    QFETCH(SqlCondition, filter);
    // The store, the database and the tally source all open the same file, so a difference below
    // comes from the routines and not from the data.
    const std::unique_ptr<LogStore> store = OpenLogStore(FileLocation{path});
    const LogDatabase db(path, LogAccess::ReadOnly);
    TallySource source(path);

    QCOMPARE(store->countRecords(filter), CountViewRecords(db.database(), ViewQueryRow::ForCondition(filter)));
    const std::optional<LogPeriod> period = store->readPeriod(filter);
    const std::optional<LogPeriod> expectedPeriod = ReadViewPeriod(db.database(), filter);
    // Compared before the values, so that expectedPeriod is only dereferenced when both sides have
    // a period.
    QCOMPARE(period.has_value(), expectedPeriod.has_value());
    if (period) {
        QCOMPARE(period->first, expectedPeriod->first);
        QCOMPARE(period->last, expectedPeriod->last);
    }
    QCOMPARE(store->countDates(filter), GetRealDayCnt(db.database(), filter));
    QCOMPARE(GridText(TallyGrid(store->urlTally(filter))), GridText(TallyGrid(RunUrlTally(source, filter))));
    QCOMPARE(GridText(TallyGrid(store->clientUrlTally(filter))),
             GridText(TallyGrid(RunClientUrlTally(source, filter))));
    // Each unit groups the access time differently, so they are checked one by one.
    for (const TimeUnit unit : {TimeUnit::Hour, TimeUnit::Weekday, TimeUnit::Month})
        QCOMPARE(GridText(TallyGrid(store->urlTimeTally(filter, unit))),
                 GridText(TallyGrid(RunUrlTimeTally(source, filter, unit))));
    const WeekdayHourCounts counts = store->weekdayHourTally(filter);
    const WeekdayHourCounts expectedCounts = RunWeekdayHourTally(source, filter);
    QCOMPARE(counts.weekday, expectedCounts.weekday);
    QCOMPARE(counts.weekdayDays, expectedCounts.weekdayDays);
    QCOMPARE(counts.hour, expectedCounts.hour);
    QCOMPARE(counts.total, expectedCounts.total);

    // The expected order comes from the list window's own query instead of being written out here,
    // so the two must change together.
    const QStringList listRows = VisitedRows(*store, filter, RowOrder::ListWindow);
    QCOMPARE(listRows, StatementRows(source, ListQuery::FromSelect(ViewSelectQuery(ViewQueryRow::ForCondition(filter)))
                                                 .PagedSql(ReadDirection::Forward, 0, -1)));
    // Both lists above could be cut short in the same way; the record count shows that they are
    // complete.
    QCOMPARE(qint64(listRows.size()), store->countRecords(filter));
    // WHERE is left out for an empty filter, since the keyword with nothing after it would be a
    // syntax error. The rowid gives the order in which the rows were stored.
    QCOMPARE(VisitedRows(*store, filter, RowOrder::Stored),
             StatementRows(source, {QStringLiteral("SELECT * FROM WWW") +
                                        (filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter.text) +
                                        QStringLiteral(" ORDER BY rowid"),
                                    filter.values}));
}

// Rows of one second that differ in letter case only: NOCASE would leave them
// in stored order, byte order puts upper case first; 送信ﾊﾞｲﾄ (before the URL)
// by number.
void FileStoreTest::timeThenAllIsByteOrder()
{
    const QString tied = env.dir() + QStringLiteral("tied.mdb");
    MakeLogMdb(tied);
    {
        // The block closes the writer before the index is made and the store opens the file.
        LogTableWriter writer(tied);
        // Stored first though its time is the latest, so stored order and time order cannot be
        // mistaken for each other.
        writer.append(Row("10.0.0.1", "2024-01-02 00:00:00", 5, "/late"));
        writer.append(Row("10.0.0.1", "2024-01-01 00:00:00", 10, "/a"));
        writer.append(Row("10.0.0.1", "2024-01-01 00:00:00", 9, "/a"));
        writer.append(Row("10.0.0.1", "2024-01-01 00:00:00", 1, "/b"));
        writer.append(Row("10.0.0.1", "2024-01-01 00:00:00", 1, "/A"));
        writer.append(Row("10.0.0.1", "2024-01-01 00:00:00", 1, "/B"));
        writer.commit();
    }
    MakeLogIndex(tied);
    FileStore store(tied);
    // Expands items such as "/a 9" (URL, then byte count) into full row texts. Only "/late" gets
    // the second day; the other columns repeat what Row fills in.
    const auto rows = [](const QStringList &urlsAndBytes) {
        QStringList expected;
        for (const QString &item : urlsAndBytes) {
            const QStringList parts = item.split(QLatin1Char(' '));
            expected.append(QStringLiteral("10.0.0.1|-|%1|%2|200 OK|GET|%3|")
                                .arg(parts[0] == QLatin1String("/late") ? QStringLiteral("2024-01-02 00:00:00")
                                                                        : QStringLiteral("2024-01-01 00:00:00"),
                                     parts[1], parts[0]));
        }
        return expected;
    };
    // Within the tied second the byte count decides first, as a number: 1, 9, 10, where text order
    // would put "10" before "9". Among the three rows of 1 byte the URL decides by its bytes: /A,
    // /B, /b.
    QCOMPARE(VisitedRows(store, {}, RowOrder::TimeThenAll), rows({"/A 1", "/B 1", "/b 1", "/a 9", "/a 10", "/late 5"}));
    QCOMPARE(VisitedRows(store, {}, RowOrder::Stored), rows({"/late 5", "/a 10", "/a 9", "/b 1", "/A 1", "/B 1"}));
    // A visitor that answers false gets no more rows.
    int visited = 0;
    // The first call gives 1 < 2 and goes on, the second 2 < 2 and stops, so two rows are seen out
    // of six.
    store.visitRows({}, RowOrder::Stored, [&visited](const StoredRow &) { return ++visited < 2; });
    QCOMPARE(visited, 2);
}

void FileStoreTest::importTargetMakesTheFile()
{
    const QString made = env.dir() + QStringLiteral("made.mdb");
    // The file does not exist yet: a store can be constructed for it, and create on the import
    // target makes it.
    FileStore store(made);
    const std::unique_ptr<ImportTarget> target = store.importTarget();
    QCOMPARE(target->location(), made);
    target->create();
    {
        const std::unique_ptr<RowSink> sink = target->open();
        sink->append(Row("10.0.0.1", "2024-01-01 12:00:00", 1, "/x"));
        sink->append(Row("10.0.0.2", "2024-01-03 12:00:00", 2, "/y"));
        sink->commit();
        QCOMPARE(sink->rowsCommitted(), qint64(2));
    }
    // The period comes from the rows just imported, and the queries on the store come only after
    // finish.
    const std::optional<LogPeriod> period = target->finish();
    QVERIFY(period);
    QCOMPARE(period->first, QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    QCOMPARE(period->last, QDateTime(QDate(2024, 1, 3), QTime(12, 0)));
    QCOMPARE(store.countRecords({}), qint64(2));
    // Days with rows are counted, not the days of the period: 2 January lies between but has none.
    QCOMPARE(store.countDates({}), 2);
    TallySource source(made);
    // The test never makes an index itself, so it has to come from the import target.
    QVERIFY(source.hasIndex(QStringLiteral("対象URL")));
}

// A merge through the stores: every value lands in its own column.
void FileStoreTest::rowsCopiedIntoAnotherStore()
{
    FileStore from(path);
    const QString copy = env.dir() + QStringLiteral("copy.mdb");
    FileStore to(copy);
    const std::unique_ptr<ImportTarget> target = to.importTarget();
    target->create();
    {
        const std::unique_ptr<RowSink> sink = target->open();
        // With a check that always answers true the copy runs to its end and returns the number of
        // rows, here all those of the random file.
        QCOMPARE(AppendStoreRows(from, *sink, [] { return true; }), std::optional<qint64>(3000));
        sink->commit();
    }
    target->finish();
    // Comparing in stored order shows that the sequence of the rows survives the copy as well as
    // their values.
    QCOMPARE(VisitedRows(to, {}, RowOrder::Stored), VisitedRows(from, {}, RowOrder::Stored));

    const QString part = env.dir() + QStringLiteral("part.mdb");
    FileImportTarget partTarget(part);
    partTarget.create();
    const std::unique_ptr<RowSink> sink = partTarget.open();
    int asked = 0;
    // The check answers true nine times and false on the tenth call. A copy that is stopped
    // returns nullopt, not the number of rows it reached.
    QCOMPARE(AppendStoreRows(from, *sink, [&asked] { return ++asked < 10; }), std::nullopt);
    // Ten rows have arrived, so the check is asked once per row and the row at which it says no is
    // still appended. Committed and pending are added up, because the sink may already have
    // written part of them.
    QCOMPARE(sink->rowsCommitted() + sink->rowsPending(), qint64(10));
}

void FileStoreTest::refusesOtherTables()
{
    const QString other = env.dir() + QStringLiteral("other.mdb");
    // Starts from a proper table and adds a ninth column, so the extra column is the only ground
    // for the refusal.
    MakeLogMdb(other);
    {
        const LogDatabase db(other, LogAccess::ReadWrite);
        QSqlQuery query(db.database());
        QVERIFY(query.exec(QStringLiteral("ALTER TABLE WWW ADD COLUMN extra TEXT")));
    }
    // Constructed outside the try block: the table is looked at when rows are read, not when the
    // store is made.
    FileStore store(other);
    try {
        store.visitRows({}, RowOrder::Stored, [](const StoredRow &) { return true; });
        QFAIL("a table of nine columns was read");
    } catch (const StepError &error) {
        QVERIFY2(error.description().contains(QStringLiteral("no table WWW with eight columns")),
                 qPrintable(error.description()));
    }
}

// A check that answers true ends the running call.
void FileStoreTest::cancelCheckEndsTheCalls()
{
    const QString large = env.dir() + QStringLiteral("large.mdb");
    // Large enough that the cancel check gets its turn before the visit has gone through all rows;
    // with a small file the visit could end first.
    constexpr int rows = 60'000;
    test::MakeRandomFixture(large, rows, 24);
    FileStore store(large);
    std::atomic<bool> wanted{false}; // asked by the tallies' helper threads too
    store.setCancelCheck([&wanted] { return wanted.load(); });
    // With the check in place but answering false, a call runs to its end.
    QCOMPARE(store.countRecords({}), qint64(rows));
    int visited = 0;
    const auto visitAll = [&] {
        store.visitRows({}, RowOrder::Stored, [&](const StoredRow &) {
            // Set from the first row on, while the visitor goes on answering true, so only the
            // cancel check can end the visit.
            wanted = true;
            ++visited;
            return true;
        });
    };
    QVERIFY_THROWS_EXCEPTION(StepError, visitAll());
    // No exact number is expected: some rows may still be delivered between setting the flag and
    // the next time the check is asked.
    QVERIFY2(visited > 0 && visited < rows, qPrintable(QString::number(visited)));
    // The flag is still true from the visit, so both tallies meet a cancel that was wanted before
    // they began.
    QVERIFY_THROWS_EXCEPTION(StepError, store.urlTally({}));
    QVERIFY_THROWS_EXCEPTION(StepError, store.clientUrlTally({}));
    // A cancelled call must leave nothing behind: once the flag is cleared, the same store has to
    // give the tally that a fresh store without a check gives.
    wanted = false;
    QCOMPARE(GridText(TallyGrid(store.urlTally({}))), GridText(TallyGrid(FileStore(large).urlTally({}))));
}

QTEST_GUILESS_MAIN(FileStoreTest)
#include "FileStoreTest.moc"
