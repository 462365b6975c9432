// W3C extended line parser: the row values under one or two #Fields layouts,
// the spaces IIS writes as "+", "-" fields, and the lines it cannot read.
#include "analyzer/import/W3cLineParser.h"
#include "analyzer/import/LogLineParser.h"
#include "support/TestEnvironment.h"
#include <QTest>

using namespace quilvo;

namespace {

// IIS 10's default fields with sc-bytes added.
const QByteArray kIisFields = "#Fields: date time s-ip cs-method cs-uri-stem cs-uri-query s-port cs-username c-ip "
                              "cs(User-Agent) cs(Referer) sc-status sc-substatus sc-win32-status sc-bytes time-taken";

// A view has no terminating zero, so the size has to be passed along. The result is a copy that
// outlives the line, and an empty view gives a string equal to "".
QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// client, user, time, status, method, URL, parameters, bytes
QStringList textsOf(const LogRow &row)
{
    // Puts a row in the fixed order that the expected lists follow. Bytes are a number in the row,
    // so a missing count shows as "0" while a missing text shows as "".
    return {text(row.clientAddress), text(row.userName), text(row.accessTime), text(row.status),
            text(row.method),        text(row.url),      text(row.parameters), QString::number(row.bytes)};
}

// The view only borrows the bytes, so the QByteArray must outlive both the view and the parser row
// read from it.
std::string_view view(const QByteArray &line)
{
    return {line.constData(), static_cast<std::size_t>(line.size())};
}

// The result of the last line, after the lines before it. The row's views
// point into the last line: the caller keeps lines while it reads the row.
W3cLineParser::Result ParseAll(W3cLineParser &parser, const QList<QByteArray> &lines)
{
    // This start value is returned only for an empty list. An error thrown by parse() passes
    // straight through and ends the loop at that line.
    W3cLineParser::Result result = W3cLineParser::Result::Directive;
    for (const QByteArray &line : lines)
        result = parser.parse(view(line));
    return result;
}

} // namespace

// Every test builds its own parser, because a parser carries its #Fields layout, its #Date and the
// last clock from line to line, and one test's header would otherwise affect the next.
class W3cLineParserTest : public QObject {
    Q_OBJECT
    test::TestEnvironment m_env;

private slots:
    void storedLine_data();
    void storedLine();
    void malformedLine_data();
    void malformedLine();
    void layoutChangesMidFile();
    void dateFromDirective_data();
    void dateFromDirective();
    void directives();
    void exclusion_data();
    void exclusion();
    void longValuesCut();
};

void W3cLineParserTest::storedLine_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("values");

    const QByteArray tail = " 80 - 192.168.1.5 Mozilla/5.0+(Windows+NT+10.0) - 200 0 0 1043 15";
    QTest::newRow("IIS default, UTC to +0900")
        << "+0900" << kIisFields << "2024-03-01 13:55:36 10.0.0.1 GET /index.htm a=1" + tail
        << QStringList{"192.168.1.5", "-", "2024-03-01 22:55:36", "200(正常)", "GET", "/index.htm", "a=1", "1043"};
    // 23:59:59 plus nine hours passes midnight on a leap day, so both the day and the month
    // change, to 1 March.
    QTest::newRow("next day in +0900") << "+0900" << kIisFields
                                       << "2024-02-29 23:59:59 10.0.0.1 GET /index.htm a=1" + tail
                                       << QStringList{"192.168.1.5", "-",   "2024-03-01 08:59:59",
                                                      "200(正常)",   "GET", "/index.htm",
                                                      "a=1",         "1043"};
    // 03:00 less five hours falls on the evening before, and with it in the month and year before.
    QTest::newRow("previous year in -0500")
        << "-0500" << kIisFields << "2024-01-01 03:00:00 10.0.0.1 GET /index.htm a=1" + tail
        << QStringList{"192.168.1.5", "-", "2023-12-31 22:00:00", "200(正常)", "GET", "/index.htm", "a=1", "1043"};
    // "-" is not treated alike everywhere: the user name keeps it, the query and the status become
    // empty, and the bytes become 0.
    QTest::newRow("dashes: no query, no bytes, no status")
        << "+0000" << kIisFields
        << QByteArray("2024-03-01 13:55:36 10.0.0.1 GET /a.htm - 80 - 192.168.1.5 - - - 0 0 - 15")
        << QStringList{"192.168.1.5", "-", "2024-03-01 13:55:36", "", "GET", "/a.htm", "", "0"};
    // A "+" in a path or query may belong to the request itself, so turning it into a space there
    // would change the URL. Only the user name is converted.
    QTest::newRow("+ is a space in the user name only")
        << "+0000" << kIisFields
        << QByteArray("2024-03-01 13:55:36 10.0.0.1 GET /my+docs/a.htm q=quilvo+log&page=2 80 CORP\\Taro+Yamada "
                      "192.168.1.5 curl/8.0 - 302 0 0 250 9")
        << QStringList{"192.168.1.5", "CORP\\Taro Yamada", "2024-03-01 13:55:36", "302(一時的に削除)",
                       "GET",         "/my+docs/a.htm",    "q=quilvo+log&page=2", "250"};
    // A status without a known description is stored as the bare number, where 200 gets its text
    // in brackets.
    QTest::newRow("UTF-8 path, unknown status")
        << "+0000" << kIisFields
        << QByteArray("2024-03-01 13:55:36 10.0.0.1 GET /資料/報告書.htm - 80 - 192.168.1.5 - - 299 0 0 7 1")
        << QStringList{"192.168.1.5", "-", "2024-03-01 13:55:36", "299", "GET", "/資料/報告書.htm", "", "7"};
    // The four escaped bytes are 資料 in code page 932 and are not valid UTF-8. The row has to come
    // out in UTF-8 either way, since text() decodes it as such.
    QTest::newRow("code page 932 path")
        << "+0000" << kIisFields
        << QByteArray("2024-03-01 13:55:36 10.0.0.1 GET /\x8e\x91\x97\xbf.htm - 80 - 192.168.1.5 - - 200 0 0 7 1")
        << QStringList{"192.168.1.5", "-", "2024-03-01 13:55:36", "200(正常)", "GET", "/資料.htm", "", "7"};
    // The fields a row cannot do without, in a mixed order. The user name is empty here because
    // the layout has no such field, unlike the "-" kept when the field is there.
    QTest::newRow("only the fields a row needs")
        << "+0000" << QByteArray("#Fields: time cs-uri-stem date") << QByteArray("13:55:36 /a.htm 2024-03-01")
        << QStringList{"", "", "2024-03-01 13:55:36", "", "", "/a.htm", "", "0"};
    QTest::newRow("5 GB sent") << "+0000" << QByteArray("#Fields: date time cs-uri-stem sc-bytes")
                               << QByteArray("2024-03-01 13:55:36 /big.iso 5368709120")
                               << QStringList{"", "", "2024-03-01 13:55:36", "", "", "/big.iso", "", "5368709120"};
    // 4294967296 is 2^32, one more than an unsigned 32-bit number holds. The field is not stored,
    // so its size must not make the line fail, and the 300 after it must still be found in its own
    // place.
    QTest::newRow("cs-bytes beyond 32 bits is passed over")
        << "+0000" << QByteArray("#Fields: date time cs-uri-stem cs-bytes sc-bytes")
        << QByteArray("2024-03-01 13:55:36 /up.htm 4294967296 300")
        << QStringList{"", "", "2024-03-01 13:55:36", "", "", "/up.htm", "", "300"};
    // Repeated spaces are skipped in the #Fields line only. In a data line they make an empty
    // field, as a row of malformedLine shows.
    QTest::newRow("names in any case, repeated spaces")
        << "+0000" << QByteArray("#Fields:  DATE Time  C-IP  cs-URI-stem SC-STATUS")
        << QByteArray("2024-03-01 13:55:36 10.1.1.1 /a.htm 404")
        << QStringList{"10.1.1.1", "", "2024-03-01 13:55:36", "404(存在しないﾘｿｰｽ)", "", "/a.htm", "", "0"};
}

void W3cLineParserTest::storedLine()
{
    QFETCH(QString, offset);
    QFETCH(QByteArray, fields);
    QFETCH(QByteArray, line);
    QFETCH(QStringList, values);
    // The empty exclusion list lets every URL through, so each row can expect Stored.
    W3cLineParser parser(offset, NotExtList());
    // The lines are named, not passed as a temporary, because the row compared below still points
    // into the last one.
    const QList<QByteArray> lines{fields, line};
    QCOMPARE(ParseAll(parser, lines), W3cLineParser::Result::Stored);
    QCOMPARE(textsOf(parser.row()), values);
}

void W3cLineParserTest::malformedLine_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("layout"); // no line under this header can give a row

    // A full line of sixteen fields under kIisFields. The rows below use it whole, or cut short.
    const QByteArray good = "2024-03-01 13:55:36 10.0.0.1 GET /a.htm - 80 - 192.168.1.5 - - 200 0 0 7 1";
    const QString unusable = QStringLiteral("#Fields lacks time or cs-uri-stem, or date with no #Date");
    QTest::newRow("no #Fields yet") << QList<QByteArray>{"#Version: 1.0", good}
                                    << "no #Fields directive before the line" << true;
    QTest::newRow("#Fields without cs-uri-stem")
        << QList<QByteArray>{"#Fields: date time c-ip cs-uri-query", "2024-03-01 13:55:36 10.0.0.1 a=1"} << unusable
        << true;
    // #Date carries a clock time too, but it only stands in for a missing date field and not for a
    // missing time.
    QTest::newRow("#Fields without time")
        << QList<QByteArray>{"#Date: 2024-03-01 00:00:00", "#Fields: date cs-uri-stem", "2024-03-01 /a.htm"} << unusable
        << true;
    QTest::newRow("time without date, no #Date")
        << QList<QByteArray>{"#Version: 1.0", "#Fields: time cs-uri-stem", "13:55:36 /a.htm"} << unusable << true;
    // 30 February is no day, so this #Date counts as none and the layout stays unusable.
    QTest::newRow("time without date, #Date not a day")
        << QList<QByteArray>{"#Date: 2024-02-30 00:00:00", "#Fields: time cs-uri-stem", "13:55:36 /a.htm"} << unusable
        << true;
    // The first 38 characters end inside "/a.htm", which leaves five fields, the last one being
    // "/a.ht". The count is what gives the cut away, as each field alone still looks plausible.
    QTest::newRow("truncated line") << QList<QByteArray>{kIisFields, good.left(38)} << "5 fields where #Fields names 16"
                                    << false;
    // The space splits the name in two, so everything after it moves on by one. Comparing the
    // count stops "BLOGGS" from being read as the client address.
    QTest::newRow("space in a user name (IIS 4)")
        << QList<QByteArray>{kIisFields,
                             "2024-03-01 13:55:36 10.0.0.1 GET /a.htm - 80 JOE BLOGGS 192.168.1.5 - - 200 0 0 7 1"}
        << "17 fields where #Fields names 16" << false;
    // The second field is the empty text between the two spaces, so the count is four and the line
    // is refused before its time is looked at.
    QTest::newRow("two spaces make an empty field")
        << QList<QByteArray>{"#Fields: date time cs-uri-stem", "2024-03-01  13:55:36 /a.htm"}
        << "4 fields where #Fields names 3" << false;
    QTest::newRow("day not in the month")
        << QList<QByteArray>{"#Fields: date time cs-uri-stem", "2023-02-29 13:55:36 /a.htm"} << "bad date" << false;
    QTest::newRow("NCSA date") << QList<QByteArray>{"#Fields: date time cs-uri-stem", "01/Mar/2024 13:55:36 /a.htm"}
                               << "bad date" << false;
    // A "-" in a date field that the layout does name is an error of this one line, not of the
    // layout.
    QTest::newRow("date -") << QList<QByteArray>{"#Fields: date time cs-uri-stem", "- 13:55:36 /a.htm"} << "bad date"
                            << false;
    QTest::newRow("hour 24") << QList<QByteArray>{"#Fields: date time cs-uri-stem", "2024-03-01 24:00:00 /a.htm"}
                             << "bad clock time" << false;
    // 9223372036854775808 is 2^63, one more than a signed 64-bit number holds. It is refused, not
    // wrapped round to a negative count.
    QTest::newRow("bytes beyond 64 bits") << QList<QByteArray>{"#Fields: date time cs-uri-stem sc-bytes",
                                                               "2024-03-01 13:55:36 /a.htm 9223372036854775808"}
                                          << "bytes out of range" << false;
}

void W3cLineParserTest::malformedLine()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QString, reason);
    QFETCH(bool, layout);
    W3cLineParser parser(QStringLiteral("+0900"), NotExtList());
    try {
        ParseAll(parser, lines);
        // Reached only if nothing was thrown.
        QFAIL("the line was read");
    } catch (const LineError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), reason);
        // W3cLayoutError is caught here as a LineError, so code that handles only LineError still
        // sees it. The cast tells a fault of the whole layout from one of a single line, a
        // difference that matters because retrying or skipping one line cannot help under a bad
        // header.
        QCOMPARE(dynamic_cast<const W3cLayoutError *>(&error) != nullptr, layout);
    }
}

// After a restart IIS writes a new header; the lines after it follow the new
// order, and a layout without a field leaves its column empty.
void W3cLineParserTest::layoutChangesMidFile()
{
    // One parser reads both headers, as it would within one file; a new one for the second header
    // would prove nothing about the change.
    W3cLineParser parser(QStringLiteral("+0000"), NotExtList());
    const QList<QByteArray> first{"#Fields: date time c-ip cs-username cs-uri-stem sc-bytes",
                                  "2024-03-01 10:00:00 10.0.0.1 bob /first.htm 10"};
    QCOMPARE(ParseAll(parser, first), W3cLineParser::Result::Stored);
    QCOMPARE(textsOf(parser.row()),
             (QStringList{"10.0.0.1", "bob", "2024-03-01 10:00:00", "", "", "/first.htm", "", "10"}));
    const QList<QByteArray> second{"#Software: Microsoft Internet Information Services 10.0", "#Version: 1.0",
                                   "#Date: 2024-03-02 09:00:00", "#Fields: cs-uri-stem sc-status date time",
                                   "/second.htm 200 2024-03-02 09:00:01"};
    QCOMPARE(ParseAll(parser, second), W3cLineParser::Result::Stored);
    QCOMPARE(textsOf(parser.row()),
             (QStringList{"", "", "2024-03-02 09:00:01", "200(正常)", "", "/second.htm", "", "0"}));
}

// A layout with time but no date: the day is the last #Date's, and a clock
// far behind the line above has passed midnight.
void W3cLineParserTest::dateFromDirective_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QStringList>("times"); // of the data lines, in order

    const QByteArray fields = "#Fields: time c-ip cs-uri-stem";
    QTest::newRow("the day of #Date") << "+0000"
                                      << QList<QByteArray>{"#Date: 2024-03-01 00:00:00", fields, "13:55:36 10.0.0.1 /a"}
                                      << QStringList{"2024-03-01 13:55:36"};
    // The offset is applied after the day has been joined on: 20:00 UTC on 29 February plus nine
    // hours is 05:00 on 1 March.
    QTest::newRow("shifted into the next day")
        << "+0900" << QList<QByteArray>{"#Date: 2024-02-29 00:00:00", fields, "20:00:00 10.0.0.1 /a"}
        << QStringList{"2024-03-01 05:00:00"};
    // When #Fields is read here there is no day yet, so the layout cannot be refused at that
    // point. It has to be judged when a data line comes.
    QTest::newRow("#Date after #Fields") << "+0000"
                                         << QList<QByteArray>{fields, "#Date: 2024-03-01 00:00:00",
                                                              "10:00:00 10.0.0.1 /a"}
                                         << QStringList{"2024-03-01 10:00:00"};
    // From 23:59:59 to 00:00:01 the clock falls back by nearly a day, so the day moves on, here
    // into the next year. 13:00:00 is ahead of the line above and keeps that new day.
    QTest::newRow("midnight passed") << "+0000"
                                     << QList<QByteArray>{"#Date: 2024-12-31 00:00:00", fields, "23:59:59 10.0.0.1 /a",
                                                          "00:00:01 10.0.0.1 /b", "13:00:00 10.0.0.1 /c"}
                                     << QStringList{"2024-12-31 23:59:59", "2025-01-01 00:00:01",
                                                    "2025-01-01 13:00:00"};
    // Two seconds back is lines out of order and not midnight; counting it as a new day would put
    // every later line a day too late.
    QTest::newRow("a clock a little behind stays on the day")
        << "+0000"
        << QList<QByteArray>{"#Date: 2024-03-01 00:00:00", fields, "10:00:05 10.0.0.1 /a", "10:00:03 10.0.0.1 /b"}
        << QStringList{"2024-03-01 10:00:05", "2024-03-01 10:00:03"};
    // The drop from 23:00 to 01:00 moves the day to 2 March. The new #Date then replaces the
    // counted day: without that, 02:00 would follow 01:00 and be stored under 2 March, not 5
    // March.
    QTest::newRow("a new #Date starts again")
        << "+0000"
        << QList<QByteArray>{"#Date: 2024-03-01 00:00:00",
                             fields,
                             "23:00:00 10.0.0.1 /a",
                             "01:00:00 10.0.0.1 /b",
                             "#Software: Microsoft Internet Information Services 10.0",
                             "#Date: 2024-03-05 02:00:00",
                             fields,
                             "02:00:00 10.0.0.1 /c"}
        << QStringList{"2024-03-01 23:00:00", "2024-03-02 01:00:00", "2024-03-05 02:00:00"};
    // The line's own date is taken even though it lies a month before #Date.
    QTest::newRow("a date field wins over #Date")
        << "+0000"
        << QList<QByteArray>{"#Date: 2024-03-01 00:00:00", "#Fields: date time cs-uri-stem", "2024-02-01 10:00:00 /a"}
        << QStringList{"2024-02-01 10:00:00"};
}

void W3cLineParserTest::dateFromDirective()
{
    QFETCH(QString, offset);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QStringList, times);
    W3cLineParser parser(offset, NotExtList());
    QStringList read;
    for (const QByteArray &line : lines) {
        // The time is copied out right after each line, because the row only describes the last
        // line parsed. Directives give no row and are passed over, so the list read holds data
        // lines only.
        if (parser.parse(view(line)) == W3cLineParser::Result::Stored)
            read.append(text(parser.row().accessTime));
    }
    QCOMPARE(read, times);
}

void W3cLineParserTest::directives()
{
    W3cLineParser parser(QStringLiteral("+0000"), NotExtList());
    // The list holds plain C strings, so each turn builds a QByteArray that lives while view() is
    // in use. "#Remark" and a lone "#" are in it because a directive the parser has no use for
    // must not be reported as a malformed line.
    for (const QByteArray line :
         {"#Software: Microsoft Internet Information Services 8.5", "#Version: 1.0", "#Date: 2015-01-13 00:32:17",
          "#Remark: a b c", "#", "#Fields: date time cs-uri-stem"})
        QCOMPARE(parser.parse(view(line)), W3cLineParser::Result::Directive);
}

void W3cLineParserTest::exclusion_data()
{
    QTest::addColumn<int>("flg");
    QTest::addColumn<QByteArray>("stem");
    QTest::addColumn<bool>("excluded");
    // The extension is compared without regard to case, as the upper-case .GIF is expected to be
    // left out.
    QTest::newRow("images, .GIF") << 1 << QByteArray("/img/logo.GIF") << true;
    QTest::newRow("images, page") << 1 << QByteArray("/index.htm") << false;
    QTest::newRow("none, .gif") << 0 << QByteArray("/img/logo.gif") << false;
    // A URL ending in a directory has no extension to compare, yet this setting leaves it out,
    // while the next row keeps /index.html under the same setting.
    QTest::newRow("home pages, directory") << 3 << QByteArray("/") << true;
    QTest::newRow("home pages, .html") << 3 << QByteArray("/index.html") << false;
}

void W3cLineParserTest::exclusion()
{
    QFETCH(int, flg);
    QFETCH(QByteArray, stem);
    QFETCH(bool, excluded);
    W3cLineParser parser(QStringLiteral("+0900"),
                         NotExtList::GetNotExtList(flg, QString(), QStringLiteral("htm,html,asp"), NotExtList()));
    // The lines are temporaries here, which works because only the result is compared and the row
    // is not read. An excluded line is a result of its own and not an error, so it raises no
    // question.
    QCOMPARE(ParseAll(parser, {"#Fields: date time cs-uri-stem", "2024-03-01 13:55:36 " + stem}),
             excluded ? W3cLineParser::Result::Excluded : W3cLineParser::Result::Stored);
}

// The same widths as NCSA lines, counted in code page 932 bytes without
// cutting a character in half.
void W3cLineParserTest::longValuesCut()
{
    W3cLineParser parser(QStringLiteral("+0000"), NotExtList());
    // "/" and 253 letters make 254 bytes. 資 takes two bytes in code page 932 and would end at 256,
    // one past the limit of 255.
    const QByteArray stem = "/" + QByteArray(253, 'a') + "資料";
    const QByteArray method = QByteArray(60, 'M');
    const QList<QByteArray> lines{"#Fields: date time cs-method cs-uri-stem cs-uri-query",
                                  "2024-03-01 13:55:36 " + method + " " + stem + " " + QByteArray(300, 'q')};
    QCOMPARE(ParseAll(parser, lines), W3cLineParser::Result::Stored);
    // The cut falls back to 254 bytes, before 資. Filling the width to exactly 255 would leave half
    // a character at the end.
    QCOMPARE(text(parser.row().url), QString::fromUtf8("/" + QByteArray(253, 'a')));
    // The method is cut from 60 to 50 and the query below from 300 to 255. Both are ASCII, so
    // bytes and characters are the same number and the full width is used.
    QCOMPARE(parser.row().method.size(), std::size_t(50));
    QCOMPARE(parser.row().parameters.size(), std::size_t(255));
}

// QCoreApplication is enough here: the parser works on bytes in memory and asks no questions.
QTEST_GUILESS_MAIN(W3cLineParserTest)
#include "W3cLineParserTest.moc"
