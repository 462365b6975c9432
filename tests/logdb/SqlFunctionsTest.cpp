/*
 * Checks the SQL functions that a LogDatabase connection offers: a LIKE with the wildcards * ? #
 * and [...], and the date functions Weekday, DatePart and ShortDate. The tests run real SQL
 * through Scalar, which returns one value or an error text. QtTest calls initTestCase first; it
 * writes a five-row log file and opens the read-only connection that the later tests share.
 * Expressions are tried alone at first, then as conditions on that table, and at the end on
 * further connections to the same file.
 */
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "support/TestEnvironment.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace quilvo;

namespace {

// The single value of a one-row query with its "?" bound in order;
// an invalid QVariant with the error in *error when the query fails.
QVariant Scalar(QSqlDatabase db, const QString &sql, const QVariantList &values, QString *error = nullptr)
{
    QSqlQuery query(db);
    // SQL that can't be prepared is a mistake in the test itself and stops the program. The errors
    // that the tests expect are raised while the query runs, and those go to *error.
    if (!query.prepare(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next()) {
        // *error is written on failure only, so a caller that checks for an empty text must pass
        // in an empty string.
        if (error)
            *error = query.lastError().text();
        return {};
    }
    return query.value(0);
}

LogRow Row(std::string_view address, std::string_view time, std::string_view status)
{
    LogRow row;
    row.clientAddress = address;
    row.accessTime = time;
    row.status = status;
    return row;
}

} // namespace

class SqlFunctionsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void like_data();
    void like();
    void likeNull();
    void likeEscape();
    void dates_data();
    void dates();
    void dateErrors_data();
    void dateErrors();
    void conditionsOnTheTable_data();
    void conditionsOnTheTable();
    void everyConnectionHasTheFunctions();

private:
    test::TestEnvironment env;
    QString path;
    // Declared after env, so it is destroyed first: the connection is closed before the test
    // directory's object goes.
    std::unique_ptr<LogDatabase> db;
};

// The counts in conditionsOnTheTable_data are worked out from these five rows; a row added or
// changed here changes them. The writer's scope ends before the index is made and the file is
// opened read-only.
void SqlFunctionsTest::initTestCase()
{
    path = env.dir() + QStringLiteral("functions.mdb");
    MakeLogMdb(path);
    {
        LogTableWriter writer(path);
        writer.append(Row("192.168.1.5", "2024-01-07 09:15:00", "200 OK"));            // Sunday
        writer.append(Row("192.168.20.7", "2024-01-07 21:00:00", "404 Not Found"));    // Sunday
        // With 09:59:59 here and 09:00:00 in the next row, both ends of the hour from nine to ten
        // are covered.
        writer.append(Row("10.0.0.1", "2024-01-08 09:59:59", "500 Server Error"));     // Monday
        // The address starts with "192.168" but goes on with "0" where the pattern "192.168.*" has
        // a dot, so it must stay out of that range.
        writer.append(Row("192.1680.0.1", "2024-04-13 09:00:00", "304 Not Modified")); // Saturday
        writer.append(Row("172.16.0.1", "2024-10-01 00:00:00", "403 Forbidden"));      // Tuesday
    }
    MakeLogIndex(path);
    db = std::make_unique<LogDatabase>(path, LogAccess::ReadOnly);
}

// Each row is a pattern, a text and whether they match. The pattern has to cover the whole text:
// without a star at its start or end, it is tied to that end.
void SqlFunctionsTest::like_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("address prefix") << "192.168.*"
                                    << "192.168.1.5" << true;
    QTest::newRow("address prefix, nothing after") << "192.168.*"
                                                   << "192.168." << true;
    // The dot stands for itself. The eighth character is "." in the pattern and "0" in the text,
    // so the match fails there.
    QTest::newRow("address prefix, dot is literal") << "192.168.*"
                                                    << "192.1680.1" << false;
    QTest::newRow("address prefix, not at start") << "192.168.*"
                                                  << "10.192.168.1" << false;
    QTest::newRow("extension") << "*.gif"
                               << "/img/logo.gif" << true;
    QTest::newRow("extension, other case") << "*.gif"
                                           << "/IMG/LOGO.GIF" << true;
    QTest::newRow("extension, text after") << "*.gif"
                                           << "/a.gif.bak" << false;
    QTest::newRow("extension, star takes nothing") << "*.gif"
                                                   << ".gif" << true;
    QTest::newRow("status 4xx") << "4*"
                                << "404 Not Found" << true;
    QTest::newRow("status 4xx, other") << "4*"
                                       << "200 OK" << false;
    // "[!4]" takes exactly one character that is not 4. It still needs a character to take, so the
    // empty text does not match.
    QTest::newRow("negated list") << "[!4]*"
                                  << "200 OK" << true;
    QTest::newRow("negated list, excluded") << "[!4]*"
                                            << "404" << false;
    QTest::newRow("negated list needs a character") << "[!4]*"
                                                    << "" << false;
    QTest::newRow("one character") << "?"
                                   << "a" << true;
    QTest::newRow("one character, none") << "?"
                                         << "" << false;
    QTest::newRow("one character, two") << "?"
                                        << "ab" << false;
    // "?" counts characters, not bytes: this kanji and the half-width kana below are three bytes
    // each in UTF-8 and must pass as one.
    QTest::newRow("one character, kanji") << "?"
                                          << "漢" << true;
    QTest::newRow("one character, half-width kana") << "?x"
                                                    << "ｸx" << true;
    QTest::newRow("digit") << "#"
                           << "7" << true;
    QTest::newRow("digit, letter") << "#"
                                   << "a" << false;
    QTest::newRow("digits then any") << "##*"
                                     << "12abc" << true;
    // "%" and "_" are the wildcards of SQLite's own LIKE, which would match "1000" with "100%" and
    // "abc" with "a_c". Here they are plain characters, so a pattern holding them must match only
    // itself.
    QTest::newRow("percent is literal") << "100%"
                                        << "100%" << true;
    QTest::newRow("percent is not a wildcard") << "100%"
                                               << "1000" << false;
    QTest::newRow("percent alone") << "%"
                                   << "abc" << false;
    QTest::newRow("underscore is literal") << "a_c"
                                           << "a_c" << true;
    QTest::newRow("underscore is not a wildcard") << "a_c"
                                                  << "abc" << false;
    // A "[" without a closing "]" stands for itself and is no error. The list "[[]" is the other
    // way to write it.
    QTest::newRow("unclosed bracket is literal") << "a[b"
                                                 << "a[b" << true;
    QTest::newRow("lone bracket") << "["
                                  << "[" << true;
    QTest::newRow("bracket in a list") << "[[]"
                                       << "[" << true;
    // Inside a list the wildcards lose their meaning, so "[*]" matches a star and nothing else.
    QTest::newRow("star in a list is literal") << "[*]"
                                               << "*" << true;
    QTest::newRow("star in a list, other") << "[*]"
                                           << "a" << false;
    // Lists and ranges ignore case as plain letters do. The range rows below check it both ways: a
    // lower-case range with an upper-case text, and the reverse.
    QTest::newRow("list") << "[abc]"
                          << "B" << true;
    QTest::newRow("list, outside") << "[abc]"
                                   << "d" << false;
    QTest::newRow("range") << "[a-c]x"
                           << "bx" << true;
    QTest::newRow("range, upper text") << "[a-c]x"
                                       << "Bx" << true;
    QTest::newRow("upper range, lower text") << "[A-C]x"
                                             << "bx" << true;
    QTest::newRow("range, outside") << "[a-c]x"
                                    << "dx" << false;
    QTest::newRow("negated range") << "[!0-9]"
                                   << "x" << true;
    QTest::newRow("negated range, inside") << "[!0-9]"
                                           << "5" << false;
    // A hyphen makes a range only between two characters; at the start or the end of a list it
    // stands for itself.
    QTest::newRow("hyphen first") << "[-a]"
                                  << "-" << true;
    QTest::newRow("hyphen last") << "[a-]"
                                 << "-" << true;
    // An empty list takes no character, so "a[]b" is the same as "ab".
    QTest::newRow("empty list is the empty text") << "a[]b"
                                                  << "ab" << true;
    QTest::newRow("exclamation outside a list") << "a!"
                                                << "a!" << true;
    QTest::newRow("case") << "/Default.HTM"
                          << "/default.htm" << true;
    // SQLite's own LIKE folds ASCII letters only. This one must also fold accented and full-width
    // letters.
    QTest::newRow("case beyond ASCII") << "ÄÖÜ"
                                       << "äöü" << true;
    QTest::newRow("full-width case") << "ＡＢ"
                                     << "ａｂ" << true;
    QTest::newRow("Japanese literal") << "/日本語/*"
                                      << "/日本語/ﾍﾟｰｼﾞ.htm" << true;
    QTest::newRow("Japanese literal, other") << "/日本語/*"
                                             << "/英語/a.htm" << false;
    // The star has to give way and try again: taking nothing, it leaves "ab" against "aab", which
    // fails at the second character; taking the first "a", it leaves "ab" against "ab".
    QTest::newRow("backtracking") << "*ab"
                                  << "aab" << true;
    QTest::newRow("several stars") << "*a*b*c*"
                                   << "xxaxxbxxcxx" << true;
    QTest::newRow("several stars, wrong order") << "*a*b*c*"
                                                << "xxcxxbxxaxx" << false;
    QTest::newRow("star then one character") << "*?"
                                             << "" << false;
    QTest::newRow("empty pattern") << ""
                                   << "" << true;
    QTest::newRow("empty pattern, text") << ""
                                         << "a" << false;
    QTest::newRow("star, empty text") << "*"
                                      << "" << true;
    // The Kelvin sign folds to k but is three bytes long in UTF-8, where k is one. A prefix,
    // suffix or literal compared by byte length would miss the match, so each form has a row. The
    // long s below is the same case with two bytes.
    QTest::newRow("prefix, Kelvin sign folds to k") << "/k*"
                                                    << "/\u212Aey" << true;
    QTest::newRow("suffix, Kelvin sign folds to k") << "*.k"
                                                    << "a.\u212A" << true;
    QTest::newRow("literal, Kelvin sign folds to k") << "ok"
                                                     << "o\u212A" << true;
    QTest::newRow("literal, long s folds to s") << "/s"
                                                << "/\u017F" << true;
    QTest::newRow("literal, other case") << "/INDEX.htm"
                                         << "/index.HTM" << true;
    QTest::newRow("literal, longer text") << "/index.htm"
                                          << "/index.html" << false;
    // The text is shorter than the pattern's fixed part, six characters against eight, so a prefix
    // comparison must stop at its end.
    QTest::newRow("prefix, text too short") << "192.168.*"
                                            << "192.16" << false;
    QTest::newRow("suffix, kanji before") << "*.gif"
                                          << "/画像.GIF" << true;
    // The text ends in "f" like the pattern, but a kanji stands where the "i" should be. A suffix
    // check has to compare all of the ending, across characters of different byte lengths.
    QTest::newRow("suffix, kanji inside") << "*.gif"
                                          << "/画像.g画f" << false;
    QTest::newRow("star at both ends") << "*dex*"
                                       << "/INDEX.htm" << true;
    // Exponential backtracking would not finish this one.
    QTest::newRow("many stars, long text") << "*a*a*a*a*a*a*a*a*a*a*a*b" << QString(5000, QLatin1Char('a')) << false;
}

// Runs each pair twice, since NOT LIKE must be the exact opposite of LIKE. The text is bound first
// because it stands to the left of LIKE, the pattern second.
void SqlFunctionsTest::like()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(Scalar(db->database(), QStringLiteral("SELECT ? LIKE ?"), {text, pattern}), QVariant(matches ? 1 : 0));
    QCOMPARE(Scalar(db->database(), QStringLiteral("SELECT ? NOT LIKE ?"), {text, pattern}), QVariant(matches ? 0 : 1));
}

// A NULL on either side gives NULL, not 0. In a WHERE clause such a row is therefore found by
// neither LIKE nor NOT LIKE.
void SqlFunctionsTest::likeNull()
{
    const QVariant null = QVariant(QMetaType::fromType<QString>());
    QVERIFY(Scalar(db->database(), QStringLiteral("SELECT ? LIKE '*'"), {null}).isNull());
    QVERIFY(Scalar(db->database(), QStringLiteral("SELECT 'a' LIKE ?"), {null}).isNull());
}

// After the escape character a star is a plain star, so 'a!*c' matches "a*c" but not "abc". An
// escape text of two characters is an error when the query runs.
void SqlFunctionsTest::likeEscape()
{
    QCOMPARE(Scalar(db->database(), QStringLiteral("SELECT 'a*c' LIKE 'a!*c' ESCAPE '!'"), {}), QVariant(1));
    QCOMPARE(Scalar(db->database(), QStringLiteral("SELECT 'abc' LIKE 'a!*c' ESCAPE '!'"), {}), QVariant(0));
    QString error;
    QVERIFY(!Scalar(db->database(), QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE '!!'"), {}, &error).isValid());
    QVERIFY2(error.contains(QStringLiteral("single character")), qPrintable(error));
}

// Each row is an expression with one "?", the text bound to it and the value expected. Days of the
// week run from 1 for Sunday to 7 for Saturday.
void SqlFunctionsTest::dates_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("Weekday Sunday") << "Weekday(?)"
                                    << "2024-01-07 00:00:00" << QVariant(1);
    QTest::newRow("Weekday Monday") << "Weekday(?)"
                                    << "2024-01-08 12:00:00" << QVariant(2);
    QTest::newRow("Weekday Saturday") << "Weekday(?)"
                                      << "2024-01-13 23:59:59" << QVariant(7);
    QTest::newRow("Weekday leap day") << "Weekday(?)"
                                      << "2000-02-29 10:00:00" << QVariant(3);
    // A date without a time is accepted too; the "hour of a date" row below shows that it counts
    // as midnight.
    QTest::newRow("Weekday of a date") << "Weekday(?)"
                                       << "2024-01-12" << QVariant(6);
    QTest::newRow("hour") << "DatePart('h', ?)"
                          << "2024-03-15 17:04:05" << QVariant(17);
    QTest::newRow("hour, upper case") << "DatePart('H', ?)"
                                      << "2024-03-15 00:59:59" << QVariant(0);
    QTest::newRow("hour of a date") << "DatePart('h', ?)"
                                    << "2024-03-15" << QVariant(0);
    QTest::newRow("weekday") << "DatePart('w', ?)"
                             << "2024-03-15 17:04:05" << QVariant(6);
    // "m" is the month. Minutes have no interval here: dateErrors_data expects 'n' to be refused.
    QTest::newRow("month") << "DatePart('m', ?)"
                           << "2024-03-15 17:04:05" << QVariant(3);
    // This row and the next are one second apart, on the two sides of the change from the first
    // quarter to the second.
    QTest::newRow("quarter 1") << "DatePart('q', ?)"
                               << "2024-03-31 23:59:59" << QVariant(1);
    QTest::newRow("quarter 2") << "DatePart('q', ?)"
                               << "2024-04-01 00:00:00" << QVariant(2);
    QTest::newRow("quarter 4") << "DatePart('Q', ?)"
                               << "2024-12-31 00:00:00" << QVariant(4);
    QTest::newRow("year") << "DatePart('yyyy', ?)"
                          << "1999-12-31 23:59:59" << QVariant(1999);
    QTest::newRow("year, upper case") << "DatePart('YYYY', ?)"
                                      << "2024-01-01 00:00:00" << QVariant(2024);
    QTest::newRow("day") << "DatePart('d', ?)"
                         << "2024-02-29 08:00:00" << QVariant(29);
    // Month and day keep their leading zeros, so the result has a fixed width and sorts as text in
    // date order.
    QTest::newRow("short date") << "ShortDate(?)"
                                << "2024-03-05 01:02:03" << QVariant(QStringLiteral("2024/03/05"));
    QTest::newRow("short date of date()") << "ShortDate(date(?))"
                                          << "2024-12-31 23:59:59" << QVariant(QStringLiteral("2024/12/31"));
    const QVariant null(QMetaType::fromType<QString>());
    // A null QString in the dateTime column marks a row whose argument is bound as SQL NULL. A
    // NULL argument, whether date or interval, must give NULL and no error.
    QTest::newRow("Weekday NULL") << "Weekday(?)" << QString() << null;
    QTest::newRow("DatePart NULL") << "DatePart('h', ?)" << QString() << null;
    QTest::newRow("DatePart NULL interval") << "DatePart(NULL, ?)"
                                            << "2024-01-01 00:00:00" << null;
    QTest::newRow("ShortDate NULL") << "ShortDate(?)" << QString() << null;
}

void SqlFunctionsTest::dates()
{
    QFETCH(QString, expression);
    QFETCH(QString, dateTime);
    QFETCH(QVariant, expected);
    const QVariant value = dateTime.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(dateTime);
    QString error;
    const QVariant result = Scalar(db->database(), QStringLiteral("SELECT ") + expression, {value}, &error);
    // Checked first, because a failed query returns an invalid QVariant, which also counts as null
    // and would pass for an expected NULL.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(result.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(result, expected);
}

// Each expression prepares without trouble and fails when it runs, so the message comes back
// through Scalar's error text.
void SqlFunctionsTest::dateErrors_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown interval") << "DatePart('x', '2024-01-01 00:00:00')"
                                      << "unknown interval 'x'";
    QTest::newRow("minute interval unknown") << "DatePart('n', '2024-01-01 00:00:00')"
                                             << "unknown interval 'n'";
    QTest::newRow("not a date") << "Weekday('yesterday')"
                                << "not a date-time";
    // 2023 is not a leap year, so 29 February is refused and not moved on to 1 March. In the same
    // way hour 24 in the next row is not read as midnight of the following day.
    QTest::newRow("no such day") << "ShortDate('2023-02-29 00:00:00')"
                                 << "not a date-time";
    QTest::newRow("bad hour") << "DatePart('h', '2024-01-01 24:00:00')"
                              << "not a date-time";
}

void SqlFunctionsTest::dateErrors()
{
    QFETCH(QString, expression);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!Scalar(db->database(), QStringLiteral("SELECT ") + expression, {}, &error).isValid());
    QVERIFY2(error.contains(message), qPrintable(error));
}

// Each count can be traced through the rows written in initTestCase. Change them together.
void SqlFunctionsTest::conditionsOnTheTable_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("count");
    QTest::newRow("address LIKE ?") << "ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ LIKE ?" << QVariantList{"192.168.*"} << 2;
    QTest::newRow("address NOT LIKE ?") << "ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ NOT LIKE ?" << QVariantList{"192.168.*"} << 3;
    // "/" is the character right after "." in ASCII, so the half-open range from "192.168." to
    // "192.168/" holds just the texts that start with "192.168.". The address 192.1680.0.1 falls
    // outside, as "0" comes after "/". LIKE then confirms the two rows that are left.
    QTest::newRow("address with the index range") << "ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ >= ? AND ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ < ? AND ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ LIKE ?"
                                                  << QVariantList{"192.168.", "192.168/", "192.168.*"} << 2;
    // The rows with status 404, 500 and 403. The negated form in the next row must give the other
    // two, 200 and 304.
    QTest::newRow("errors") << "(ｻｰﾋﾞｽ状態 like '4*' OR ｻｰﾋﾞｽ状態 like '5*')" << QVariantList{} << 3;
    QTest::newRow("normal only") << "not (ｻｰﾋﾞｽ状態 like '4*' OR ｻｰﾋﾞｽ状態 like '5*')" << QVariantList{} << 2;
    // Two Sundays and one Saturday; the Monday and the Tuesday are left out.
    QTest::newRow("weekdays") << "Weekday(接続日時) IN (1, 7)" << QVariantList{} << 3;
    // The times 09:15:00, 09:59:59 and 09:00:00 all fall in hour 9.
    QTest::newRow("hour band") << "DatePart('h', 接続日時) = 9" << QVariantList{} << 3;
    QTest::newRow("period") << "接続日時 BETWEEN '2024-01-07 00:00:00' AND '2024-01-08 23:59:59'" << QVariantList{}
                            << 3;
    QTest::newRow("short date") << "ShortDate(接続日時) = ?" << QVariantList{"2024/01/07"} << 2;
}

void SqlFunctionsTest::conditionsOnTheTable()
{
    QFETCH(QString, condition);
    QFETCH(QVariantList, values);
    QFETCH(int, count);
    QString error;
    const QVariant result =
        Scalar(db->database(), QStringLiteral("SELECT COUNT(*) FROM WWW WHERE ") + condition, values, &error);
    // Without this check a failed query would look like a count of 0, as toInt() gives 0 for an
    // invalid QVariant.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(result.toInt(), count);
}

// SQLite keeps added functions per connection, so each newly opened one must get them again,
// read-only or not. The connections here are open at the same time as db, on the same file.
void SqlFunctionsTest::everyConnectionHasTheFunctions()
{
    LogDatabase second(path, LogAccess::ReadWrite);
    LogDatabase third(path, LogAccess::ReadOnly);
    // Qt finds connections by name, and adding one under a name in use replaces the older one; the
    // names must therefore differ.
    QVERIFY(second.connectionName() != third.connectionName());
    QVERIFY(second.connectionName() != db->connectionName());
    for (const LogDatabase *connection : {&second, &third}) {
        const QString sql =
            QStringLiteral("SELECT COUNT(*) FROM WWW WHERE ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ LIKE ? AND Weekday(接続日時) = 1");
        // Both rows with a 192.168. address are on Sunday, 2024-01-07, so the count is 2. The
        // query needs the custom LIKE and Weekday together.
        QCOMPARE(Scalar(connection->database(), sql, {QStringLiteral("192.168.*")}).toInt(), 2);
    }
    QString error;
    // RETURNING makes the INSERT a query that yields a row, the form Scalar expects. On the
    // read-only connection it must fail, and SQLite's message says why.
    Scalar(third.database(), QStringLiteral("INSERT INTO WWW (ﾕｰｻﾞ名) VALUES ('x') RETURNING 1"), {}, &error);
    QVERIFY2(error.contains(QStringLiteral("readonly")), qPrintable(error));
}

QTEST_GUILESS_MAIN(SqlFunctionsTest)
#include "SqlFunctionsTest.moc"
