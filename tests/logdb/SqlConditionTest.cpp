/*
 * Checks how SqlCondition joins pieces of a WHERE clause while keeping the bound values in step
 * with their "?" marks. The first test compares the joined text and value list with expected ones.
 * The second runs a joined condition on a small log table, where values bound in the wrong order
 * would change the rows found.
 */
#include "analyzer/logdb/SqlCondition.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "support/TestEnvironment.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace quilvo;

// Lets the type be stored in a QVariant, which the QtTest data columns use. The macro belongs at
// global scope, before the first use of the type as a column.
Q_DECLARE_METATYPE(quilvo::SqlCondition)

namespace {

const SqlCondition empty;
const SqlCondition a{QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ LIKE ?"), {QStringLiteral("192.168.*")}};
const SqlCondition b{QStringLiteral("対象URL NOT LIKE ?"), {QStringLiteral("*.gif")}};
// The one condition with two values, so the nested row below can show that both stay together and
// in order.
const SqlCondition c{QStringLiteral("接続日時 BETWEEN ? AND ?"),
                     {QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("2024-01-31 23:59:59")}};

} // namespace

class SqlConditionTest : public QObject {
    Q_OBJECT
private slots:
    void joins_data();
    void joins();
    void boundInPlaceholderOrder();
};

void SqlConditionTest::joins_data()
{
    QTest::addColumn<SqlCondition>("condition");
    QTest::addColumn<SqlCondition>("expected");
    // Each side gets its own parentheses. Without them the nested row, (a OR b) AND c, would be
    // read by SQL as a OR (b AND c), since AND binds tighter.
    QTest::newRow("and") << SqlCondition::And(a, b)
                         << SqlCondition{"(ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ LIKE ?) AND (対象URL NOT LIKE ?)", {"192.168.*", "*.gif"}};
    QTest::newRow("or") << SqlCondition::Or(b, a)
                        << SqlCondition{"(対象URL NOT LIKE ?) OR (ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ LIKE ?)", {"*.gif", "192.168.*"}};
    // An empty side is dropped and the other comes back unchanged, without added parentheses.
    QTest::newRow("and, empty left") << SqlCondition::And(empty, a) << a;
    QTest::newRow("and, empty right") << SqlCondition::And(a, empty) << a;
    QTest::newRow("or, empty left") << SqlCondition::Or(empty, c) << c;
    QTest::newRow("both empty") << SqlCondition::Or(empty, empty) << empty;
    QTest::newRow("nested") << SqlCondition::And(SqlCondition::Or(a, b), c)
                            << SqlCondition{
                                   "((ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ LIKE ?) OR (対象URL NOT LIKE ?)) AND (接続日時 BETWEEN ? AND ?)",
                                   {"192.168.*", "*.gif", "2024-01-01 00:00:00", "2024-01-31 23:59:59"}};
    QTest::newRow("not") << SqlCondition::Not(SqlCondition::Or(a, b))
                         << SqlCondition{"NOT ((ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ LIKE ?) OR (対象URL NOT LIKE ?))",
                                         {"192.168.*", "*.gif"}};
    // An empty condition sets no limit and so stands for all rows; its negation must match none.
    // An empty result here would select everything instead.
    QTest::newRow("not empty matches nothing") << SqlCondition::Not(empty) << SqlCondition{"0 = 1", {}};
}

void SqlConditionTest::joins()
{
    QFETCH(SqlCondition, condition);
    QFETCH(SqlCondition, expected);
    QCOMPARE(condition.text, expected.text);
    QCOMPARE(condition.values, expected.values);
    QCOMPARE(condition.isEmpty(), expected.text.isEmpty());
}

// Values from both sides of a join reach their own placeholders: swapped
// values would count other rows.
void SqlConditionTest::boundInPlaceholderOrder()
{
    test::TestEnvironment env;
    const QString path = env.dir() + QStringLiteral("condition.mdb");
    MakeLogMdb(path);
    {
        // The writer's scope ends before the file is opened read-only below.
        LogTableWriter writer(path);
        const std::pair<std::string_view, std::string_view> rows[] = {
            {"192.168.0.1", "/a.gif"}, {"192.168.0.2", "/a.htm"}, {"10.0.0.1", "/b.gif"}, {"10.0.0.2", "/b.htm"}};
        for (const auto &[address, url] : rows) {
            LogRow row;
            row.clientAddress = address;
            row.accessTime = "2024-01-15 12:00:00";
            row.url = url;
            writer.append(row);
        }
    }
    LogDatabase db(path, LogAccess::ReadOnly);
    const SqlCondition address{QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ LIKE ?"), {QStringLiteral("10.*")}};
    const SqlCondition url{QStringLiteral("対象URL LIKE ?"), {QStringLiteral("*.gif")}};
    // Gives "(address LIKE ?) AND (NOT (url LIKE ?))" with the values "10.*" and "*.gif". Two rows
    // start with "10."; the .gif one is ruled out, which leaves 10.0.0.2. Swapped values would
    // look for addresses ending in .gif and find nothing.
    const SqlCondition condition = SqlCondition::And(address, SqlCondition::Not(url));
    // Declared after db, so the query is destroyed before its connection closes. The connection
    // must come from LogDatabase, because SQLite's own LIKE takes "*" as a plain character.
    QSqlQuery query(db.database());
    QVERIFY(query.prepare(QStringLiteral("SELECT ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ FROM WWW WHERE ") + condition.text));
    BindValues(query, condition.values);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QStringList found;
    while (query.next())
        found.append(query.value(0).toString());
    QCOMPARE(found, QStringList{QStringLiteral("10.0.0.2")});
}

QTEST_GUILESS_MAIN(SqlConditionTest)
#include "SqlConditionTest.moc"
