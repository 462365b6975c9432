/*
 * Checks how a log list is read page by page: a SELECT is split into a ListQuery, LogListModel
 * fetches its rows on demand, and each row's URL is compared with what one plain query over the
 * same data gives at that position. The fixture table and its indexes are built once, before the
 * other tests, and shared through a read-only database; tests that need an unindexed or broken
 * file write their own. The remaining tests cover the SQL text, captions, column choice and cell
 * text, and what the model shows and asks when a query is refused or a read fails.
 */
#include "analyzer/browse/ListQuery.h"
#include "analyzer/browse/ListWindowText.h"
#include "analyzer/browse/LogListModel.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

using namespace quilvo;

// Lets addColumn and QFETCH carry these types in the data tables of columnShown. The macro has to
// stand at global scope with qualified names, hence its place before the unnamed namespace.
Q_DECLARE_METATYPE(quilvo::ViewKind)
Q_DECLARE_METATYPE(quilvo::ColumnSelection)

namespace {

// More rows than one cursor returns (RowPager::kCursorRows).
constexpr int kRows = 9000;
// With more than two cursors' worth of rows, one cursor from each end cannot cover the table, so
// the rows in the middle need a read of their own.
static_assert(kRows > 2 * RowPager::kCursorRows);

// Row i: times repeat in pairs (ties for the order), user names cycle through three.
void WriteFixture(const QString &path)
{
    // Creates the file before the writer opens it. No indexes are made here: initTestCase adds
    // them afterwards with MakeLogIndex, and orderWithoutItsIndexStillReads relies on their
    // absence.
    MakeLogMdb(path);
    LogTableWriter writer(path);
    const QDateTime base(QDate(2024, 1, 6), QTime(0, 0));
    for (int i = 0; i < kRows; ++i) {
        const std::string address = "10.0.0." + std::to_string(i % 250);
        const std::string user = i % 3 == 0 ? "" : (i % 3 == 1 ? "alice" : "bob");
        const std::string time =
            base.addSecs(60 * (i / 2)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        const std::string url = "/page" + std::to_string(i) + ".htm";
        LogRow row;
        row.clientAddress = address;
        row.userName = user;
        row.accessTime = time;
        row.bytes = i * 7;
        row.status = "200 OK";
        row.method = "GET";
        row.url = url;
        writer.append(row);
    }
    writer.commit();
}

// Column 6 holds 対象URL, which is unique per fixture row and so identifies it. value() gives the
// stored value, whereas data() gives the text formatted for the grid.
QString UrlAt(LogListModel &model, qint64 row)
{
    return model.value(row, 6).toString();
}

} // namespace

class tst_LogListModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void splitsOrderBy_data();
    void splitsOrderBy();
    void pagedSqlMirrorsTheOrder();
    void captionTail_data();
    void captionTail();
    void statusText();
    void columnShown_data();
    void columnShown();
    void gridValueText_data();
    void gridValueText();
    void pagesMatchTheFullOrder_data();
    void pagesMatchTheFullOrder();
    void lastRowReadsOnePage();
    void filteredPagesMatchTheFullOrder_data();
    void filteredPagesMatchTheFullOrder();
    void orderWithoutItsIndexStillReads();
    void modelTester();
    void refusedQueryShowsNothing();
    void indexedOrderAgreesWithTheSchema();
    void garbageFileIsNamedAsDamaged();
    void readErrorIsReportedOnce_data();
    void readErrorIsReportedOnce();

private:
    QStringList ReferenceUrls(const QString &orderBy) const;

    test::TestEnvironment env;
    // Declared after env so that it is destroyed first: the database is closed before the
    // environment that holds its file goes away.
    std::unique_ptr<LogDatabase> m_db;
};

// Qt Test runs this once before the other slots. The order matters: rows first, then the indexes
// over them, and the read-only connection last, since nothing can be added through it.
void tst_LogListModel::initTestCase()
{
    const QString path = env.dir() + QStringLiteral("list.mdb");
    WriteFixture(path);
    MakeLogIndex(path);
    m_db = std::make_unique<LogDatabase>(path, LogAccess::ReadOnly);
}

// Reads the whole table in one query, without ListQuery or the model, so that paging mistakes
// cannot hide in the expected values. orderBy must name the rowid as well when the column has
// ties, or the order within them is left to SQLite.
QStringList tst_LogListModel::ReferenceUrls(const QString &orderBy) const
{
    QSqlQuery query(m_db->database());
    // QVERIFY returns without a value on failure, which a function returning a list does not
    // allow; the lambda takes that return. Execution then goes on with an empty list, so the
    // caller has to check the size before indexing into it.
    [&] { QVERIFY(query.exec(QStringLiteral("SELECT 対象URL FROM WWW ORDER BY ") + orderBy)); }();
    QStringList urls;
    while (query.next())
        urls.append(query.value(0).toString());
    return urls;
}

void tst_LogListModel::splitsOrderBy_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("order");
    QTest::newRow("view query") << "SELECT * FROM WWW WHERE a = ? ORDER BY 接続日時 DESC"
                                << "SELECT * FROM WWW WHERE a = ?"
                                << "接続日時" << int(Qt::DescendingOrder);
    QTest::newRow("semicolon, lower case") << "select * from WWW order by [ﾕｰｻﾞ名] desc;"
                                           << "select * from WWW"
                                           << "[ﾕｰｻﾞ名]" << int(Qt::DescendingOrder);
    QTest::newRow("no direction") << "SELECT * FROM WWW ORDER BY [送信ﾊﾞｲﾄ]"
                                  << "SELECT * FROM WWW"
                                  << "[送信ﾊﾞｲﾄ]" << int(Qt::AscendingOrder);
    QTest::newRow("asc") << "SELECT * FROM WWW ORDER BY x ASC"
                         << "SELECT * FROM WWW"
                         << "x" << int(Qt::AscendingOrder);
    // Without an ORDER BY the list still gets a definite order, ascending rowid, because pages
    // read separately only fit together under a fixed order.
    QTest::newRow("no order") << "SELECT * FROM WWW"
                              << "SELECT * FROM WWW"
                              << "rowid" << int(Qt::AscendingOrder);
}

void tst_LogListModel::splitsOrderBy()
{
    QFETCH(QString, select);
    // The quote in the value would break SQL text it was pasted into; it has to come through
    // unchanged as a bound value, apart from the head.
    const QVariantList values{QStringLiteral("it's")};
    QFETCH(QString, head);
    QFETCH(QString, expression);
    QFETCH(int, order);
    const ListQuery query = ListQuery::FromSelect({select, values});
    QCOMPARE(query.head, head);
    QCOMPARE(query.values, values);
    QCOMPARE(query.sort.expression, expression);
    QCOMPARE(int(query.sort.order), order);
}

// The rowid follows the column in the same direction. An SQLite index keeps equal keys in rowid
// order, so one walk along it, forwards or backwards, yields both; mixed directions would need a
// sort. Backward flips both terms, giving the exact reverse list: row 8999 of 9000 is then at
// offset 0.
void tst_LogListModel::pagedSqlMirrorsTheOrder()
{
    ListQuery query = ListQuery::FromSelect(
        {QStringLiteral("SELECT * FROM WWW WHERE a LIKE ? ORDER BY 接続日時 DESC;"), {QStringLiteral("x*")}});
    const BoundSql forward = query.PagedSql(ReadDirection::Forward, 512, 4096);
    QCOMPARE(forward.text,
             QStringLiteral("SELECT * FROM WWW WHERE a LIKE ? ORDER BY 接続日時 DESC, rowid DESC LIMIT ? OFFSET ?"));
    // The arguments are offset then limit, but the SQL says LIMIT before OFFSET, so 512 and 4096
    // are bound in swapped order, after the query's own values.
    QCOMPARE(forward.values, (QVariantList{QStringLiteral("x*"), qint64(4096), qint64(512)}));
    QCOMPARE(query.PagedSql(ReadDirection::Backward, 0, 1).text,
             QStringLiteral("SELECT * FROM WWW WHERE a LIKE ? ORDER BY 接続日時 ASC, rowid ASC LIMIT ? OFFSET ?"));
    QCOMPARE(query.PagedSql(ReadDirection::Forward, 0, 1, query.OrderIndex()).text,
             QStringLiteral("SELECT * FROM WWW INDEXED BY \"接続日時\" WHERE a LIKE ? "
                            "ORDER BY 接続日時 DESC, rowid DESC LIMIT ? OFFSET ?"));
    // Sorting by a field replaces the ORDER BY of the original SELECT and keeps its WHERE. No
    // index is named for this column, so the SQL must come out without INDEXED BY.
    query.SortByField(QStringLiteral("ﾕｰｻﾞ名"), Qt::DescendingOrder);
    QVERIFY(query.OrderIndex().isEmpty());
    QCOMPARE(query.PagedSql(ReadDirection::Backward, 3, 1).text,
             QStringLiteral("SELECT * FROM WWW WHERE a LIKE ? ORDER BY [ﾕｰｻﾞ名] ASC, rowid ASC LIMIT ? OFFSET ?"));
}

void tst_LogListModel::captionTail_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first tail") << "全ｱﾄﾞﾚｽ表示" << qint64(1234) << "全ｱﾄﾞﾚｽ表示：抽出件数 1,234件";
    // A caption that already has a count gets it replaced, not a second one appended, so the
    // function can be applied to its own result each time the list changes.
    QTest::newRow("shrinks") << "全ｱﾄﾞﾚｽ表示：抽出件数 1,234件" << qint64(12) << "全ｱﾄﾞﾚｽ表示：抽出件数 12件";
    QTest::newRow("switch on, zero") << "ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽ表示(正常ｱｸｾｽ分)：抽出件数 5件" << qint64(0)
                                     << "ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽ表示(正常ｱｸｾｽ分)：抽出件数 0件";
    QTest::newRow("millions") << "ｱｸｾｽｴﾗｰ表示" << qint64(10000000) << "ｱｸｾｽｴﾗｰ表示：抽出件数 10,000,000件";
}

void tst_LogListModel::captionTail()
{
    QFETCH(QString, caption);
    QFETCH(qint64, count);
    QTEST(CaptionWithCount(caption, count), "expected");
}

void tst_LogListModel::statusText()
{
    // The times of day, 00:00 and 01:02, must not appear in the text. Without a period the whole
    // bracketed part is dropped, not left empty.
    const LogPeriod period{QDateTime(QDate(2024, 1, 6), QTime(0, 0)), QDateTime(QDate(2024, 1, 13), QTime(1, 2))};
    QCOMPARE(ListStatusText(period, 1234567, 89, QStringLiteral("ｱｸｾｽｴﾗｰ対象")),
             QStringLiteral("【2024.01.06～2024.01.13】総ﾚｺｰﾄﾞ数 1,234,567件 ／ 抽出件数 89件（ｱｸｾｽｴﾗｰ対象）"));
    QCOMPARE(ListStatusText(std::nullopt, 0, 0, QStringLiteral("全ｱﾄﾞﾚｽ対象")),
             QStringLiteral("総ﾚｺｰﾄﾞ数 0件 ／ 抽出件数 0件（全ｱﾄﾞﾚｽ対象）"));
}

void tst_LogListModel::columnShown_data()
{
    QTest::addColumn<ColumnSelection>("selection");
    QTest::addColumn<ViewKind>("kind");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("selected, all addresses")
        << ColumnSelection::SelectedOnly << ViewKind::AllAddresses << QList<int>{0, 2, 6};
    QTest::newRow("selected, errors keep status")
        << ColumnSelection::SelectedOnly << ViewKind::AccessErrors << QList<int>{0, 2, 4, 6};
    QTest::newRow("all columns") << ColumnSelection::All << ViewKind::AccessErrors
                                 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
}

// The three names switch on columns 0, 2 and 6. The error view adds column 4, the status, although
// it was not selected, and ColumnSelection::All disregards the flags altogether.
void tst_LogListModel::columnShown()
{
    QFETCH(ColumnSelection, selection);
    QFETCH(ViewKind, kind);
    const DisplayedFieldFlags displayed = SetDisplayedFields(QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,接続日時,対象URL"));
    QList<int> shown;
    for (int i = 0; i < 8; ++i)
        if (ColumnShown(i, selection, displayed, kind))
            shown.append(i);
    QTEST(shown, "shown");
}

void tst_LogListModel::gridValueText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("count") << QVariant(qint64(1234567)) << "1,234,567";
    QTest::newRow("small count") << QVariant(qint64(0)) << "0";
    QTest::newRow("access time") << QVariant(QStringLiteral("2024-01-06 23:59:59")) << "2024/01/06 23:59:59";
    // Only text that is a timestamp as a whole is rewritten with slashes; one extra leading
    // character leaves it as it is, so a URL containing a date is not altered.
    QTest::newRow("text like a date") << QVariant(QStringLiteral("/2024-01-06 23:59:59")) << "/2024-01-06 23:59:59";
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << "";
    QTest::newRow("text") << QVariant(QStringLiteral("404 Not Found")) << "404 Not Found";
}

void tst_LogListModel::gridValueText()
{
    QFETCH(QVariant, value);
    QTEST(GridValueText(value), "text");
}

void tst_LogListModel::pagesMatchTheFullOrder_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("reference");
    QTest::newRow("newest first") << QString() << int(Qt::DescendingOrder) << "接続日時 DESC, rowid DESC";
    // Each user name, the empty one included, covers 3000 rows. Ties that long run across pages,
    // so a missing rowid term would show up as repeated or skipped rows.
    QTest::newRow("user ascending, ties") << "ﾕｰｻﾞ名" << int(Qt::AscendingOrder) << "ﾕｰｻﾞ名 ASC, rowid ASC";
    QTest::newRow("user descending, ties") << "ﾕｰｻﾞ名" << int(Qt::DescendingOrder) << "ﾕｰｻﾞ名 DESC, rowid DESC";
}

// Rows read in any order of jumps (ends, middle, backwards) are the rows of
// the full query at the same positions.
void tst_LogListModel::pagesMatchTheFullOrder()
{
    QFETCH(QString, field);
    QFETCH(int, order);
    QFETCH(QString, reference);
    ListQuery query = ListQuery::FromSelect({QStringLiteral("SELECT * FROM WWW ORDER BY 接続日時 DESC"), {}});
    if (!field.isEmpty())
        query.SortByField(field, Qt::SortOrder(order));
    LogListModel model;
    model.setQuery(m_db->database(), query, kRows);
    const QStringList expected = ReferenceUrls(reference);
    // Also guards the loop below: expected.at(r) must not be reached with a list shorter than
    // kRows.
    QCOMPARE(expected.size(), kRows);

    // The jumps come first, while little has been read: both ends, the two rows around the middle
    // (4499 and 4500), and rows on either side of a multiple of 256, counted from the top (255,
    // 256) and from the bottom (8743 is 256 above the last). The long runs in both directions
    // follow.
    QList<qint64> rows{kRows - 1, 0, kRows / 2, 255, 256, kRows - 257, kRows / 2 - 1};
    for (qint64 r = kRows - 1; r >= 0; r -= 3)
        rows.append(r); // upwards from the bottom
    for (qint64 r = 0; r < kRows; r += 5)
        rows.append(r);
    for (qint64 r : rows)
        QVERIFY2(UrlAt(model, r) == expected.at(r), qPrintable(QString::number(r)));
}

void tst_LogListModel::lastRowReadsOnePage()
{
    LogListModel model;
    model.setQuery(m_db->database(),
                   ListQuery::FromSelect({QStringLiteral("SELECT * FROM WWW ORDER BY 接続日時 DESC"), {}}), kRows);
    // The row count is the one handed to setQuery. The counter standing at 1 after the next read
    // shows that neither setQuery nor rowCount read a page.
    QCOMPARE(model.rowCount(), kRows);
    QCOMPARE(UrlAt(model, kRows - 1), QStringLiteral("/page0.htm"));
    // The last row must be reached from the end of the order, not by paging through the 8999 rows
    // before it. Row 0 then costs one more page.
    QCOMPARE(model.pagesRead(), 1);
    QCOMPARE(UrlAt(model, 0), QStringLiteral("/page8999.htm"));
    QCOMPARE(model.pagesRead(), 2);
    QCOMPARE(model.data(model.index(kRows - 1, 2)).toString(), QStringLiteral("2024/01/06 00:00:00"));
    QCOMPARE(model.data(model.index(kRows - 1, 3)).toString(), QStringLiteral("0"));
    // Newest first, row 1 is fixture row 8998, and 8998 * 7 = 62986.
    QCOMPARE(model.data(model.index(1, 3)).toString(), QStringLiteral("62,986"));
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("対象URL"));
}

void tst_LogListModel::filteredPagesMatchTheFullOrder_data()
{
    QTest::addColumn<QString>("upTo");
    QTest::newRow("many rows: along the time index") << "10.0.0.2";
    QTest::newRow("few rows: found by address, sorted") << "10.0.0.10";
}

// A list that holds part of the table is read along the order's index near
// its ends and sorted elsewhere: either way its rows are those of the full
// query at the same positions.
void tst_LogListModel::filteredPagesMatchTheFullOrder()
{
    QFETCH(QString, upTo);
    const QString where = QStringLiteral(" WHERE ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ >= ? AND ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ < ?");
    const QVariantList values{QStringLiteral("10.0.0.1"), upTo};
    QSqlQuery reference(m_db->database());
    QVERIFY(reference.prepare(QStringLiteral("SELECT 対象URL FROM WWW") + where +
                              QStringLiteral(" ORDER BY 接続日時 DESC, rowid DESC")));
    BindValues(reference, values);
    QVERIFY(reference.exec());
    QStringList expected;
    while (reference.next())
        expected.append(reference.value(0).toString());
    // Keeps the comparison from passing on an empty or tiny result, where the positions tried
    // below would coincide or fall outside the list.
    QVERIFY(expected.size() > 10);
    LogListModel model;
    model.setQuery(m_db->database(),
                   ListQuery::FromSelect({QStringLiteral("SELECT * FROM WWW") + where +
                                              QStringLiteral(" ORDER BY 接続日時 DESC"),
                                          values}),
                   expected.size());
    const qint64 n = expected.size();
    for (const qint64 r : {qint64(0), n - 1, n / 2, qint64(1), n - 2, n / 3})
        QVERIFY2(UrlAt(model, r) == expected.at(r), qPrintable(QString::number(r)));
}

// A file whose import was aborted lacks the text indexes: a list in URL
// order is still read.
void tst_LogListModel::orderWithoutItsIndexStillReads()
{
    const QString path = env.dir() + QStringLiteral("unindexed.mdb");
    WriteFixture(path);
    const LogDatabase db(path, LogAccess::ReadOnly);
    LogListModel model;
    model.setQuery(db.database(),
                   ListQuery::FromSelect({QStringLiteral("SELECT * FROM WWW ORDER BY 対象URL DESC"), {}}), kRows);
    // URLs sort as text, not by number: "/page999.htm" comes after "/page8999.htm" because 9 is
    // greater than 8 at the first digit.
    QCOMPARE(UrlAt(model, 0), QStringLiteral("/page999.htm"));
    QCOMPARE(UrlAt(model, kRows - 1), QStringLiteral("/page0.htm"));
}

void tst_LogListModel::modelTester()
{
    LogListModel model;
    // Attached before the first setQuery so that it watches the model go from empty to filled, to
    // no rows and to cleared; a broken model rule is reported as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setQuery(
        m_db->database(),
        ListQuery::FromSelect({QStringLiteral("SELECT * FROM WWW WHERE 対象URL LIKE ? ORDER BY 接続日時 DESC"),
                               {QStringLiteral("/page1*")}}),
        1111);
    QCOMPARE(model.rowCount(), 1111);
    QCOMPARE(model.columnCount(), 8);
    model.setQuery(
        m_db->database(),
        ListQuery::FromSelect({QStringLiteral("SELECT * FROM WWW WHERE 対象URL LIKE ? ORDER BY 接続日時 DESC"),
                               {QStringLiteral("none")}}),
        0);
    QCOMPARE(model.rowCount(), 0);
    // A list without matches keeps its eight columns, so the grid still has headings; only clear()
    // removes them.
    QCOMPARE(model.columnCount(), 8);
    model.clear();
    QCOMPARE(model.columnCount(), 0);
}

void tst_LogListModel::refusedQueryShowsNothing()
{
    LogListModel model;
    // Loads a good query first, so the checks at the end prove that a refused one also removes the
    // old rows instead of leaving them under the new list's name.
    model.setQuery(m_db->database(), ListQuery::FromSelect({QStringLiteral("SELECT * FROM WWW"), {}}), kRows);
    QVERIFY_THROWS_EXCEPTION(
        StepError,
        model.setQuery(m_db->database(), ListQuery::FromSelect({QStringLiteral("SELECT * FROM Nope"), {}}), 3));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
}

// The pager reads an indexed order without a row limit; the rule must name
// exactly the orders SQLite reads from an index (no temporary sort).
void tst_LogListModel::indexedOrderAgreesWithTheSchema()
{
    QStringList orders = LogColumnNames();
    orders.append(QString()); // no ORDER BY: table order
    for (const QString &column : orders) {
        const QString select =
            QStringLiteral("SELECT * FROM WWW") + (column.isEmpty() ? QString() : " ORDER BY [" + column + "] DESC");
        const ListQuery query = ListQuery::FromSelect({select, {}});
        const BoundSql paged = query.PagedSql(ReadDirection::Forward, 0, 10);
        QSqlQuery plan(m_db->database());
        QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + paged.text));
        BindValues(plan, paged.values);
        QVERIFY(plan.exec());
        bool sorts = false;
        while (plan.next())
            sorts = sorts || plan.value(3).toString().contains(QLatin1String("TEMP B-TREE"));
        QCOMPARE(query.OrderIsIndexed(), !sorts);
    }
}

// A file that is no database: the error carries SQLite's code, so the report
// names it in the desktop's words instead of the driver's English.
void tst_LogListModel::garbageFileIsNamedAsDamaged()
{
    const QString path = env.dir() + QStringLiteral("garbage.mdb");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // None of these bytes form SQLite's file header. SQLite looks at the header only on the first
    // read, so opening below succeeds and the error comes from setQuery.
    file.write(QByteArray(4096, 'x'));
    file.close();
    const LogDatabase db(path, LogAccess::ReadOnly);
    LogListModel model;
    try {
        model.setQuery(db.database(), ListQuery::FromSelect({QStringLiteral("SELECT * FROM WWW"), {}}), 1);
        QFAIL("a file of garbage was read");
    } catch (const StepError &error) {
        // SQLite's extended codes keep the primary code in the low eight bits, so the mask accepts
        // either form.
        QCOMPARE(error.number() & 0xff, SQLITE_NOTADB);
        QVERIFY(ErrorReportText(error.description(), error.number()) != error.description());
    }
}

void tst_LogListModel::readErrorIsReportedOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("messages");
    QTest::addColumn<bool>("rowsShownAgain");
    QTest::newRow("ignore") << int(Ignore) << 1 << false;
    // Retry repaints; the read fails again and asks again.
    QTest::newRow("retry") << int(Retry) << 2 << true;
}

// A read that fails while the grid paints leaves blank cells and asks once,
// after the paint, however many cells failed, in the error report's words.
void tst_LogListModel::readErrorIsReportedOnce()
{
    QFETCH(int, answer);
    QFETCH(int, messages);
    QFETCH(bool, rowsShownAgain);
    test::ScriptedPrompt prompt;
    prompt.messageAnswers.enqueue(answer);
    // Answers the second question, which comes up only after Retry; in the ignore case it stays in
    // the queue.
    prompt.messageAnswers.enqueue(int(Ignore));
    LogListModel model;
    // abs() of the smallest integer is an overflow error: rows past 1000 cannot be read.
    model.setQuery(m_db->database(),
                   ListQuery::FromSelect({QStringLiteral("SELECT *, CASE WHEN rowid > 1000 THEN "
                                                         "abs(-9223372036854775807 - 1) END AS x FROM WWW"),
                                          {}}),
                   kRows);
    // Created after setQuery, so it counts only the repaint requested by the answer to the error
    // message.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(UrlAt(model, 10), QStringLiteral("/page10.htm"));
    for (int row = 2000; row < 2010; ++row)
        QVERIFY(model.data(model.index(row, 6)).toString().isEmpty());
    // Ten cells have failed by now, yet no question may appear inside data(), which a view calls
    // while painting. The message waits for the event loop, which processEvents runs.
    QVERIFY(prompt.messages.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().title, QStringLiteral("実行時ｴﾗｰが発生しました"));
    QCOMPARE(prompt.messages.first().buttons, MsgButtons::AbortRetryIgnore);
    // In Japanese first, the engine's own text after it.
    QVERIFY2(prompt.messages.first().text.startsWith(QStringLiteral("予期しないエラーが発生しました。\n(")),
             qPrintable(prompt.messages.first().text));
    QCOMPARE(changed.isEmpty(), !rowsShownAgain);
    // Stands in for the repaint. After Ignore the cell stays blank and nothing more is asked;
    // after Retry the row is read again, fails again and leads to the second message.
    QVERIFY(model.data(model.index(2000, 6)).toString().isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(prompt.messages.size(), messages);
}

// Runs on a QCoreApplication, which is enough for the event processing above: the model is
// exercised without a view, and no display is needed.
QTEST_GUILESS_MAIN(tst_LogListModel)
#include "tst_LogListModel.moc"
