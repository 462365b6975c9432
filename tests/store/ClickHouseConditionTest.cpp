// The file's conditions in ClickHouse SQL: what the builders write is
// translated with its values written in (texts lowered, times as UTC
// DateTimes, Jet weekdays), and any other text is refused, never passed on.
#include "analyzer/browse/PatternCondition.h"
#include "analyzer/browse/PeriodSelection.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/store/ClickHouseCondition.h"
#include "common/ErrorReport.h"
#include <QtTest>

using namespace quilvo;

// Checks the translation of a SqlCondition into ClickHouse SQL from two data tables. One table
// pairs a condition with the exact text expected, the other holds conditions that must end in a
// StepError, and QtTest runs the slot beside each table once per row. The conditions travel as
// test columns, which is why SqlCondition is declared as a metatype here. Since results are
// compared as whole strings, a change in the translator's parentheses or spacing fails these rows
// too.
Q_DECLARE_METATYPE(SqlCondition)

class ClickHouseConditionTest : public QObject {
    Q_OBJECT
private slots:
    void translated_data();
    void translated();
    void refused_data();
    void refused();
};

void ClickHouseConditionTest::translated_data()
{
    QTest::addColumn<SqlCondition>("condition");
    QTest::addColumn<QString>("expected");
    WeekdayBoxes sundayAndTuesday{};
    // The index is the Jet weekday number, Sunday 1 to Saturday 7, so boxes 1 and 3 are expected
    // back as IN (1, 3).
    sundayAndTuesday[1] = sundayAndTuesday[3] = true;
    QTest::newRow("empty") << SqlCondition{} << u"1"_qs;
    // An empty condition holds for each row, so its negation has to become a term that is never
    // true, not an empty text behind NOT.
    QTest::newRow("negated empty") << SqlCondition::Not({}) << u"(0 = 1)"_qs;
    // The status is compared as text: "404" and "500" both sort from '4' up to but not including
    // '6'.
    QTest::newRow("error term") << ErrorTerm()
                                << u"((lower(`ｻｰﾋﾞｽ状態`) >= '4') AND (lower(`ｻｰﾋﾞｽ状態`) < '6'))"_qs;
    QTest::newRow("normal only") << NormalOnlyTerm()
                                 << u"(NOT ((lower(`ｻｰﾋﾞｽ状態`) >= '4') AND (lower(`ｻｰﾋﾞｽ状態`) < '6')))"_qs;
    // Column and value are both lowered, so the comparison ignores case. The quote comes out as a
    // backslash and a quote; the second backslash here belongs to the C++ literal.
    QTest::newRow("value lowered, quote escaped")
        << SqlCondition{u"対象URL >= ?"_qs, {u"/It's"_qs}} << u"(lower(`対象URL`) >= '/it\\'s')"_qs;
    // The last day counts in full because the upper bound is the next midnight, exclusive: 31
    // January gives < 2024-02-01 00:00:00. toDayOfWeek runs from Monday 1 to Sunday 7, so % 7 + 1
    // turns Sunday into 7 % 7 + 1 = 1 and Tuesday into 2 + 1 = 3.
    QTest::newRow("period with weekdays")
        << MakePeriodCondition(QDate(2024, 1, 1), QDate(2024, 1, 31), sundayAndTuesday)
        << u"(((`接続日時` >= toDateTime('2024-01-01 00:00:00', 'UTC')) AND (`接続日時` < toDateTime('2024-02-01 "
           "00:00:00', 'UTC'))) AND ((toDayOfWeek(`接続日時`) % 7 + 1) IN (1, 3)))"_qs;
    // '/' is the ASCII character right after '.', so the texts from '10.' up to '10/' are those
    // that begin with "10.". Excluding inverts the range: a row passes when it lies outside it, or
    // when it fails the full match.
    QTest::newRow("indexed prefix pattern")
        << PatternCondition(u"ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ"_qs, u"10.*"_qs, MatchSense::Excluding, PrefixRange::Indexed)
        << u"(((lower(`ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ`) < '10.') OR (lower(`ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ`) >= '10/')) OR (NOT "
           "match(lower(`ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ`), '^10\\\\.[\\\\x{0}-\\\\x{10FFFF}]*$')))"_qs;
    QTest::newRow("like on the time reads its text")
        << SqlCondition{u"接続日時 like ?"_qs, {u"2024*"_qs}}
        << u"match(lower(toString(`接続日時`)), '^2024[\\\\x{0}-\\\\x{10FFFF}]*$')"_qs;
    // Values are taken in the order of the question marks, "a" for the pattern and "B" for the
    // comparison. NOT covers only the first term, and OR is applied last.
    QTest::newRow("keywords in any case, NOT binds tighter than AND")
        << SqlCondition{u"Not 対象URL like ? and ﾕｰｻﾞ名 = ? or 0 = 1"_qs, {u"a"_qs, u"B"_qs}}
        << u"(((NOT match(lower(`対象URL`), '^a$')) AND (lower(`ﾕｰｻﾞ名`) = 'b')) OR (0 = 1))"_qs;
}

void ClickHouseConditionTest::translated()
{
    QFETCH(SqlCondition, condition);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(ClickHouseCondition(condition)), expected);
}

void ClickHouseConditionTest::refused_data()
{
    QTest::addColumn<SqlCondition>("condition");
    // Rows that use this list have one question mark, apart from "too few values", so they are
    // refused for their text or value and not for a wrong count.
    const QVariantList one{u"x"_qs};
    QTest::newRow("unknown column") << SqlCondition{u"url like ?"_qs, one};
    // Keywords may come in any case, but a column name has to match exactly.
    QTest::newRow("column in another case") << SqlCondition{u"対象url like ?"_qs, one};
    QTest::newRow("quoted column") << SqlCondition{u"\"対象URL\" like ?"_qs, one};
    QTest::newRow("like with a literal") << SqlCondition{u"対象URL like 'x'"_qs, {}};
    // Two values for two question marks: the count is right, so the ESCAPE clause itself is the
    // reason for the refusal.
    QTest::newRow("escape clause") << SqlCondition{u"対象URL like ? ESCAPE ?"_qs, {u"x"_qs, u"!"_qs}};
    QTest::newRow("other operator") << SqlCondition{u"対象URL <> ?"_qs, one};
    QTest::newRow("other function") << SqlCondition{u"lower(対象URL) = ?"_qs, one};
    QTest::newRow("statement after") << SqlCondition{u"対象URL = ?; DROP TABLE WWW"_qs, one};
    QTest::newRow("comment") << SqlCondition{u"対象URL = ? -- x"_qs, one};
    QTest::newRow("column against column") << SqlCondition{u"対象URL = ﾕｰｻﾞ名"_qs, {}};
    QTest::newRow("dangling OR") << SqlCondition{u"対象URL = ? OR"_qs, one};
    QTest::newRow("open parenthesis") << SqlCondition{u"(対象URL = ?"_qs, one};
    QTest::newRow("unterminated text") << SqlCondition{u"対象URL = 'x"_qs, {}};
    QTest::newRow("weekday out of range") << SqlCondition{u"Weekday(接続日時) IN (8)"_qs, {}};
    QTest::newRow("no weekday") << SqlCondition{u"Weekday(接続日時) IN ()"_qs, {}};
    QTest::newRow("weekday of a text") << SqlCondition{u"Weekday(対象URL) IN (1)"_qs, {}};
    QTest::newRow("time without a clock") << SqlCondition{u"接続日時 >= ?"_qs, {u"2024-01-01"_qs}};
    // Well formed, but February 2024 ends on the 29th, so checking the digits alone is not enough.
    QTest::newRow("time that is none") << SqlCondition{u"接続日時 >= ?"_qs, {u"2024-02-30 00:00:00"_qs}};
    // A ClickHouse DateTime counts seconds from 1970-01-01 00:00:00 UTC; this is one second before
    // the first value it can hold.
    QTest::newRow("time before 1970") << SqlCondition{u"接続日時 >= ?"_qs, {u"1969-12-31 23:59:59"_qs}};
    QTest::newRow("byte count against a text") << SqlCondition{u"送信ﾊﾞｲﾄ > ?"_qs, one};
    QTest::newRow("compared text with NUL") << SqlCondition{u"対象URL = ?"_qs, {QString(QChar(0))}};
    // The text is acceptable with a string bound; here the value is an int, and it is refused
    // instead of being turned into text.
    QTest::newRow("a number bound") << SqlCondition{u"対象URL like ?"_qs, {42}};
    QTest::newRow("too few values") << SqlCondition{u"対象URL like ? AND ﾕｰｻﾞ名 like ?"_qs, one};
    QTest::newRow("too many values") << SqlCondition{u"対象URL like ?"_qs, {u"x"_qs, u"y"_qs}};
}

void ClickHouseConditionTest::refused()
{
    QFETCH(SqlCondition, condition);
    // Only a StepError passes: a returned text or an exception of another type fails the row.
    QVERIFY_THROWS_EXCEPTION(StepError, ClickHouseCondition(condition));
}

QTEST_GUILESS_MAIN(ClickHouseConditionTest)
#include "ClickHouseConditionTest.moc"
