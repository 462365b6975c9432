// One table of Jet LIKE cases, run against the file's like() (JetLike through
// a database connection) and against a real server's match() of the
// translated condition: both must give every expected answer, for like and
// for not like.
#include "support/ClickHouseServer.h"
#include "support/TestEnvironment.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/store/ClickHouseClient.h"
#include "analyzer/store/ClickHouseCondition.h"
#include "analyzer/store/ClickHouseSql.h"
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace quilvo;
using quilvo::test::ClickHouseServer;

namespace {

// With the default size of -1 the text ends at the first NUL, so a text holding a NUL must give
// its length: Utf8("a\0b", 3) keeps all three characters, where -1 would leave just "a".
QString Utf8(const char *bytes, qsizetype size = -1)
{
    return QString::fromUtf8(bytes, size);
}

// Both _data functions call this, so the file and the server answer the same rows under the same
// names; a case added here is tested on both sides.
void AddCases()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // expected is the answer for like; the tests derive the one for not like by negating it, so a
    // case is written once.
    struct Case {
        const char *name;
        QString pattern;
        QString text;
        bool expected;
    };
    // A list matches when the character or its other case lies inside. [Z-a] spans U+005A to
    // U+0061: "_" (U+005F) is inside, "z" matches through Z and "A" through a, but "b" fails since
    // neither U+0062 nor U+0042 is in the span. A range is held against code points and not a
    // locale's order, so [A-Z] refuses "ä" while [À-Þ] takes it through "Ä". A question mark
    // counts characters, not UTF-8 bytes or UTF-16 units: the emoji takes two units in a QString
    // and still matches one mark.
    const Case cases[] = {
        {"plain, ASCII case folds", u"abc"_qs, u"ABC"_qs, true},
        {"plain, other text", u"abc"_qs, u"abd"_qs, false},
        {"empty pattern, empty text", u""_qs, u""_qs, true},
        {"empty pattern, some text", u""_qs, u"a"_qs, false},
        {"star alone, empty text", u"*"_qs, u""_qs, true},
        {"star inside", u"a*c"_qs, u"abbbc"_qs, true},
        {"star, end differs", u"a*c"_qs, u"abbbd"_qs, false},
        {"stars back-track", u"*a*b"_qs, u"xxaxxb"_qs, true},
        {"stars, wrong order", u"*a*b"_qs, u"xxbxxa"_qs, false},
        {"stars need three", u"a*a*a"_qs, u"aa"_qs, false},
        {"prefix pattern", u"192.168.*"_qs, u"192.168.1.1"_qs, true},
        {"prefix pattern, other net", u"192.168.*"_qs, u"192.169.1.1"_qs, false},
        {"suffix pattern folds", u"*.gif"_qs, u"/IMG/A.GIF"_qs, true},
        {"question mark, one character", u"a?c"_qs, u"abc"_qs, true},
        {"question mark needs one", u"a?c"_qs, u"ac"_qs, false},
        {"question mark, a multi-byte character", u"?"_qs, u"あ"_qs, true},
        {"two question marks, one character", u"??"_qs, u"あ"_qs, false},
        {"question mark takes a line end", u"a?b"_qs, u"a\nb"_qs, true},
        {"question mark takes NUL", u"a?b"_qs, Utf8("a\0b", 3), true},
        {"star takes NUL and CR LF", u"a*"_qs, Utf8("a\0\r\n", 4), true},
        {"NUL literal", Utf8("a\0b", 3), Utf8("a\0b", 3), true},
        {"NUL literal, other byte after", Utf8("a\0b", 3), Utf8("a\0c", 3), false},
        {"digit", u"a#c"_qs, u"a1c"_qs, true},
        {"digit, a letter", u"a#c"_qs, u"abc"_qs, false},
        {"digit, a full-width digit", u"#"_qs, u"１"_qs, false},
        {"digit and star, empty text", u"#*"_qs, u""_qs, false},
        {"list", u"[abc]"_qs, u"b"_qs, true},
        {"list folds its letters", u"[abc]"_qs, u"B"_qs, true},
        {"list range takes capitals", u"[a-c]x"_qs, u"Bx"_qs, true},
        {"capital range takes small letters", u"[A-C]"_qs, u"b"_qs, true},
        {"range across the letters, between", u"[Z-a]"_qs, u"_"_qs, true},
        {"range across the letters, upper case inside", u"[Z-a]"_qs, u"z"_qs, true},
        {"range across the letters, fold inside", u"[Z-a]"_qs, u"A"_qs, true},
        {"range across the letters, outside", u"[Z-a]"_qs, u"b"_qs, false},
        {"negated range", u"[!a-c]x"_qs, u"dx"_qs, true},
        {"negated range, a capital inside", u"[!a-c]x"_qs, u"Bx"_qs, false},
        {"reversed range holds nothing", u"[z-a]"_qs, u"m"_qs, false},
        {"dash first is literal", u"[-a]"_qs, u"-"_qs, true},
        {"dash last is literal", u"[a-]"_qs, u"-"_qs, true},
        {"dash last, no range", u"[a-]"_qs, u"b"_qs, false},
        {"empty list is the empty text", u"[]"_qs, u""_qs, true},
        {"empty list, some text", u"[]"_qs, u"a"_qs, false},
        {"empty list then a bracket", u"[]]"_qs, u"]"_qs, true},
        {"negated empty list, any character", u"[!]"_qs, u"x"_qs, true},
        {"negated empty list needs one", u"[!]"_qs, u""_qs, false},
        {"bracket in a list", u"[[]"_qs, u"["_qs, true},
        {"negated exclamation mark", u"[!!]"_qs, u"!"_qs, false},
        {"negated exclamation mark, other", u"[!!]"_qs, u"a"_qs, true},
        {"unclosed bracket is literal", u"a[b"_qs, u"a[b"_qs, true},
        {"unclosed bracket, other text", u"a[b"_qs, u"ab"_qs, false},
        {"percent is literal", u"%"_qs, u"%"_qs, true},
        {"percent matches no other", u"%"_qs, u"x"_qs, false},
        {"underscore is literal", u"_"_qs, u"x"_qs, false},
        {"regex dot is literal", u"a.c"_qs, u"abc"_qs, false},
        {"regex dot matches itself", u"a.c"_qs, u"a.c"_qs, true},
        {"regex plus is literal", u"x+"_qs, u"xx"_qs, false},
        {"regex bar is literal", u"a|b"_qs, u"a"_qs, false},
        {"regex group is literal", u"(x)"_qs, u"(x)"_qs, true},
        {"backslash is literal", u"\\d"_qs, u"1"_qs, false},
        {"backslash matches itself", u"\\d"_qs, u"\\d"_qs, true},
        {"anchors are literal", u"$^{1}"_qs, u"$^{1}"_qs, true},
        {"quote in the text", u"it's*"_qs, u"IT'S ME"_qs, true},
        {"accented letter folds", u"ä"_qs, u"Ä"_qs, true},
        {"Greek final sigma folds", u"σ"_qs, u"ς"_qs, true},
        {"Greek capital sigma folds", u"Σ"_qs, u"ς"_qs, true},
        {"Kelvin sign folds to k", u"k"_qs, u"\u212A"_qs, true},
        {"Kelvin sign for a capital K", u"K"_qs, u"\u212A"_qs, true},
        {"long s folds to s", u"s"_qs, u"\u017F"_qs, true},
        {"capital sharp s folds", u"ß"_qs, u"\u1E9E"_qs, true},
        {"range of ASCII takes the Kelvin sign", u"[a-z]"_qs, u"\u212A"_qs, true},
        {"negated k refuses the Kelvin sign", u"[!k]"_qs, u"\u212A"_qs, false},
        {"ASCII range refuses an accented letter", u"[A-Z]"_qs, u"ä"_qs, false},
        {"range of capitals takes a small accented letter", u"[À-Þ]"_qs, u"ä"_qs, true},
        {"kana range", u"[あ-う]"_qs, u"い"_qs, true},
        {"kana range, outside", u"[あ-う]"_qs, u"え"_qs, false},
        {"negated kana", u"[!あ]"_qs, u"い"_qs, true},
        {"negated kana, itself", u"[!あ]"_qs, u"あ"_qs, false},
        {"star before kana", u"*う"_qs, u"あいう"_qs, true},
        {"question marks around kana", u"?い?"_qs, u"あいう"_qs, true},
        {"half-width kana literal", u"ｻｰﾋﾞｽ*"_qs, u"ｻｰﾋﾞｽ状態"_qs, true},
        {"emoji is one character", u"a?b"_qs, u"a😀b"_qs, true},
    };
    // The values must be streamed in the order in which the columns were added: pattern, text,
    // expected.
    for (const Case &c : cases)
        QTest::newRow(c.name) << c.pattern << c.text << c.expected;
}

} // namespace

// The two halves share nothing but the case table. fileLike() asks the database file and runs on
// any machine; serverMatch() needs a ClickHouse server and is skipped without one. Neither
// compares its answers with the other's: both are held against the expected column, so a failure
// shows which side is wrong.
class JetTruthTableTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fileLike_data() { AddCases(); }
    void fileLike();
    void serverMatch_data() { AddCases(); }
    void serverMatch();

private:
    // Declared first and so destroyed last: the database file lies in its directory.
    test::TestEnvironment env;
    std::unique_ptr<LogDatabase> file;
    std::unique_ptr<ClickHouseServer> server;
    // Why no server can be used; empty when one can. It also takes the error text of a failed
    // start.
    QString serverMissing;
};

// Prepares the file side first and does not skip when the server is missing, since a skip here
// would drop the file's cases too.
void JetTruthTableTest::initTestCase()
{
    const QString path = env.dir() + QStringLiteral("like.db");
    MakeLogMdb(path);
    // Read-only is enough: the queries compare bound values and touch no table.
    file = std::make_unique<LogDatabase>(path, LogAccess::ReadOnly);
    serverMissing = ClickHouseServer::MissingReason();
    if (serverMissing.isEmpty()) {
        // A server that is present but does not start fails the run, unlike a missing one, which
        // only skips serverMatch().
        server = ClickHouseServer::Start(serverMissing);
        QVERIFY2(server, qPrintable(serverMissing));
    }
}

// Runs also after a failed initTestCase(), when either pointer may still be null; reset() then
// does nothing. The database is closed here, before env goes.
void JetTruthTableTest::cleanupTestCase()
{
    server.reset();
    file.reset();
}

// Sends text and pattern as bound values, so quotes, backslashes and NULs reach like() without any
// escaping.
void JetTruthTableTest::fileLike()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    // Both forms are asked because not like is an operator form of its own and could go wrong
    // alone, for example on an empty list or a line end.
    for (const bool negated : {false, true}) {
        QSqlQuery query(file->database());
        QVERIFY(query.prepare(negated ? QStringLiteral("SELECT ? not like ?") : QStringLiteral("SELECT ? like ?")));
        // The text is the left operand of like and is bound first, the reverse of the case table's
        // column order. Swapped, "a*c" would be taken as the text and "abbbc" as the pattern.
        query.addBindValue(text);
        query.addBindValue(pattern);
        QVERIFY(query.exec() && query.next());
        // expected != negated flips the answer for the second round: a case expected true must
        // give 1 for like and 0 for not like.
        QCOMPARE(query.value(0).toInt() == 1, expected != negated);
    }
}

// Checks the translation as a whole: the Jet condition is turned into ClickHouse SQL and the
// server evaluates it, so differences between its regular expressions and Jet's rules show up
// here.
void JetTruthTableTest::serverMatch()
{
    // The check stands in the test function, so each data row is reported as skipped with the
    // reason.
    if (!server)
        QSKIP(qPrintable(serverMissing));
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    ClickHouseClient client(server->endpoint());
    for (const bool negated : {false, true}) {
        // The condition is written as for the file, with the column's name and a question mark for
        // the pattern; ClickHouseCondition() makes the server's expression from it.
        const SqlCondition condition{negated ? QStringLiteral("対象URL not like ?") : QStringLiteral("対象URL like ?"),
                                     {pattern}};
        // The inner SELECT makes a single row whose one column bears the name used in the
        // condition, so no table has to be created. The text goes in as an SQL literal, which
        // makes the quote, backslash and NUL cases test ClickHouseString() as well.
        const std::string sql = "SELECT " + ClickHouseCondition(condition) + " FROM (SELECT " +
                                ClickHouseString(text) + " AS `対象URL`) FORMAT TabSeparated";
        // TabSeparated ends the row with a line feed, so the whole answer is the digit and "\n"; a
        // second row or an added column would fail the comparison.
        QCOMPARE(client.query(sql), std::string(expected != negated ? "1\n" : "0\n"));
    }
}

// Gives a QCoreApplication without a GUI, which Qt's SQL drivers need.
QTEST_GUILESS_MAIN(JetTruthTableTest)
#include "JetTruthTableTest.moc"
