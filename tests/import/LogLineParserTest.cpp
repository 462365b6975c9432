// Line parser: the row values of well-formed, unusual and malformed lines.
#include "analyzer/import/LogLineParser.h"
#include "analyzer/import/ZoneShift.h"
#include "support/TestEnvironment.h"
#include <QTest>
#include <limits>

using namespace quilvo;

namespace {

// The local zone of most tests here. Lines stamped +0900 keep their clock time under it, so a
// shift cannot blur what those rows check.
const QString kJapan = QStringLiteral("+0900");
// The double quotes belong to the value, as the parser finds the request by them.
const QByteArray kRequest = "\"GET /index.htm?a=1 HTTP/1.1\"";

// Decodes as UTF-8, so row values have to be UTF-8 whatever the encoding of the log line was.
QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// The order must match the "values" column of storedLine_data. The byte count is left out because
// it is a number and is compared separately.
QStringList textsOf(const LogRow &row)
{
    return {text(row.clientAddress), text(row.userName), text(row.accessTime), text(row.status),
            text(row.method),        text(row.url),      text(row.parameters)};
}

// Only flg varies between the exclusion rows; the extensions stay the same, so a differing result
// comes from flg or the URL.
NotExtList listFor(int flg)
{
    return NotExtList::GetNotExtList(flg, QString(), QStringLiteral("htm,html,asp,pl,cgi"), NotExtList());
}

} // namespace

// Each slot ending in _data fills the table for the slot without that ending, which then runs once
// per row. A class with Q_OBJECT in a .cpp file needs the .moc include at the end to link.
class LogLineParserTest : public QObject {
    Q_OBJECT
    test::TestEnvironment m_env;

private slots:
    void storedLine_data();
    void storedLine();
    void malformedLine_data();
    void malformedLine();
    void zoneShift_data();
    void zoneShift();
    void accessTime_data();
    void accessTime();
    void exclusion_data();
    void exclusion();
    void valuesOfTheNextLineReplaceThePrevious();
};

// The rows pin down how a line is cut: client before the first " - ", user up to "[", time up to
// "]", request from the first to the last double quote, then status and bytes. Odd lines are still
// stored, with empty text or 0 for what cannot be read.
void LogLineParserTest::storedLine_data()
{
    QTest::addColumn<QByteArray>("line");
    // client, user, time, status, method, URL, parameters
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<qint64>("bytes");

    const QString time = QStringLiteral("2000-10-10 13:55:36");
    const QString ok = QStringLiteral("200(正常)");
    const QByteArray head = "192.168.1.5 - - [10/Oct/2000:13:55:36 +0900] ";
    QTest::newRow("full line") << head + kRequest + " 200 1043"
                               << QStringList{"192.168.1.5", "-", time, ok, "GET", "/index.htm", "a=1"} << qint64(1043);
    // A "-" in place of the byte count is stored as 0 and is no error.
    QTest::newRow("304 without bytes") << head + kRequest + " 304 -"
                                       << QStringList{"192.168.1.5", "-",          time, QStringLiteral("304(変更無)"),
                                                      "GET",         "/index.htm", "a=1"}
                                       << qint64(0);
    QTest::newRow("unknown status kept") << head + kRequest + " 299 5"
                                         << QStringList{"192.168.1.5", "-", time, "299", "GET", "/index.htm", "a=1"}
                                         << qint64(5);
    // The code has to match as a whole. Comparing only the first three characters would turn 2000
    // into the text for 200.
    QTest::newRow("status 2000 is no code")
        << head + kRequest + " 2000 5" << QStringList{"192.168.1.5", "-", time, "2000", "GET", "/index.htm", "a=1"}
        << qint64(5);
    QTest::newRow("all 32 codes: 504 is the last")
        << head + kRequest + " 504 0"
        << QStringList{"192.168.1.5", "-", time, QStringLiteral("504(ｹﾞｰﾄｳｪｲのﾀｲﾑｱｳﾄ)"), "GET", "/index.htm", "a=1"}
        << qint64(0);
    // The URL is what stands between the first and second space of the request. "GET /a.htm" has
    // one space only, so the method is found but the URL stays empty.
    QTest::newRow("no protocol") << head + "\"GET /a.htm\" 200 7"
                                 << QStringList{"192.168.1.5", "-", time, ok, "GET", "", ""} << qint64(7);
    // Without a space even the method stays empty, as it is the text before the first one.
    QTest::newRow("request without space")
        << head + "\"GET\" 200 7" << QStringList{"192.168.1.5", "-", time, ok, "", "", ""} << qint64(7);
    QTest::newRow("no query part") << head + "\"POST /cgi-bin/x.pl HTTP/1.0\" 200 7"
                                   << QStringList{"192.168.1.5", "-", time, ok, "POST", "/cgi-bin/x.pl", ""}
                                   << qint64(7);
    QTest::newRow("query split at the first ?")
        << head + "\"GET /a?b=1?c HTTP/1.0\" 200 7" << QStringList{"192.168.1.5", "-", time, ok, "GET", "/a", "b=1?c"}
        << qint64(7);
    // The text before "[" goes to the user name whole, and the client address stays empty.
    QTest::newRow("no ' - ': user is all before [")
        << QByteArray("host1 alice [10/Oct/2000:13:55:36 +0900] ") + kRequest + " 200 1"
        << QStringList{"", "host1 alice", time, ok, "GET", "/index.htm", "a=1"} << qint64(1);
    QTest::newRow("user name kept") << QByteArray("10.0.0.1 - bob [10/Oct/2000:13:55:36 +0900] ") + kRequest + " 200 1"
                                    << QStringList{"10.0.0.1", "bob", time, ok, "GET", "/index.htm", "a=1"}
                                    << qint64(1);
    // Without quotes the text after "]" is split at its first space. Here that is the leading
    // space, so the status is empty and "200 1043" is left for the bytes, which is no number and
    // gives 0. The next two rows show the same rule with other spacing.
    QTest::newRow("no double quote") << head + "200 1043" << QStringList{"192.168.1.5", "-", time, "", "", "", ""}
                                     << qint64(0);
    QTest::newRow("no quote, no space after ]")
        << QByteArray("192.168.1.5 - - [10/Oct/2000:13:55:36 +0900]200 1043")
        << QStringList{"192.168.1.5", "-", time, ok, "", "", ""} << qint64(1043);
    QTest::newRow("no quote, space after ]: one number")
        << head + "1043" << QStringList{"192.168.1.5", "-", time, "", "", "", ""} << qint64(1043);
    // A lone number after the request is taken neither as status nor as bytes.
    QTest::newRow("status without bytes")
        << head + kRequest + " 200" << QStringList{"192.168.1.5", "-", time, "", "GET", "/index.htm", "a=1"}
        << qint64(0);
    // The request reaches to the quote after Mozilla/4.0, so nothing is left behind it for status
    // and bytes. Method and URL still come out right, because they end at the first two spaces.
    QTest::newRow("quotes in the user agent: first to last quote")
        << head + kRequest + " 200 1043 \"-\" \"Mozilla/4.0\""
        << QStringList{"192.168.1.5", "-", time, "", "GET", "/index.htm", "a=1"} << qint64(0);
    // The text after the last quote is "HTTP/1.0 200 7": its first word becomes the status, and
    // "200 7" is no number, so the bytes are 0. The quoted part has no second space once trimmed,
    // so the URL is empty.
    QTest::newRow("last quote followed by HTTP")
        << head + "\"GET /x.htm \"HTTP/1.0 200 7" << QStringList{"192.168.1.5", "-", time, "HTTP/1.0", "GET", "", ""}
        << qint64(0);
    QTest::newRow("bytes: negative number")
        << head + kRequest + " 200 -5" << QStringList{"192.168.1.5", "-", time, ok, "GET", "/index.htm", "a=1"}
        << qint64(-5);
    // This row and the next stand on both sides of the 32-bit limit; 5 GB is 5 * 1024^3 =
    // 5368709120 and must not wrap.
    QTest::newRow("bytes: largest long") << head + kRequest + " 200 2147483647"
                                         << QStringList{"192.168.1.5", "-", time, ok, "GET", "/index.htm", "a=1"}
                                         << qint64(2147483647);
    QTest::newRow("bytes: 5 GB") << head + kRequest + " 200 5368709120"
                                 << QStringList{"192.168.1.5", "-", time, ok, "GET", "/index.htm", "a=1"}
                                 << qint64(5368709120);
    QTest::newRow("bytes: largest 64-bit")
        << head + kRequest + " 200 9223372036854775807"
        << QStringList{"192.168.1.5", "-", time, ok, "GET", "/index.htm", "a=1"} << std::numeric_limits<qint64>::max();
    // The limit comes from numeric_limits because C++ has no literal for the lowest 64-bit value:
    // the minus would apply to a number already out of range.
    QTest::newRow("bytes: lowest 64-bit")
        << head + kRequest + " 200 -9223372036854775808"
        << QStringList{"192.168.1.5", "-", time, ok, "GET", "/index.htm", "a=1"} << std::numeric_limits<qint64>::min();
    // Text that is no number gives 0 and the line is stored, while a number too large for 64 bits
    // is an error in malformedLine_data.
    QTest::newRow("bytes: not a number") << head + kRequest + " 200 12k"
                                         << QStringList{"192.168.1.5", "-", time, ok, "GET", "/index.htm", "a=1"}
                                         << qint64(0);
    // Spaces are trimmed around each part, also just inside the brackets and the quotes. Without
    // that, the two spaces before GET would leave the method empty.
    QTest::newRow("surrounding spaces trimmed")
        << QByteArray("  10.0.0.1   -   bob  [ 10/Oct/2000:13:55:36 +0900 ]  \"  GET /x HTTP/1.0  \"  200 9  ")
        << QStringList{"10.0.0.1", "bob", time, ok, "GET", "/x", ""} << qint64(9);

    const QByteArray longQuery(300, 'q');
    QTest::newRow("300-byte query cut to 255")
        << head + "\"GET /s?" + longQuery + " HTTP/1.0\" 200 1"
        << QStringList{"192.168.1.5", "-", time, ok, "GET", "/s", QString(255, QLatin1Char('q'))} << qint64(1);
    // The first 255 bytes are 250 c's and 5 spaces, so trimming has to follow the cut as well. The
    // row also shows the method's own limit: 60 M's become 50.
    QTest::newRow("cut leaves no trailing space")
        << QByteArray(250, 'c') + "          z - - [10/Oct/2000:13:55:36 +0900] \"" + QByteArray(60, 'M') +
               " /u HTTP/1.0\" 200 1"
        << QStringList{QString(250, QLatin1Char('c')), "-", time, ok, QString(50, QLatin1Char('M')), "/u", ""}
        << qint64(1);

    // Shift-JIS: "日本" and half-width "ｶﾅ" in the URL and the user name.
    QTest::newRow("code page 932 line") << QByteArray("10.0.0.1 - \x93\xfa\x96\x7b [10/Oct/2000:13:55:36 +0900] \"GET "
                                                      "/\xb6\xc5.htm?q=\x93\xfa HTTP/1.0\" 200 1")
                                        << QStringList{"10.0.0.1",
                                                       QStringLiteral("日本"),
                                                       time,
                                                       ok,
                                                       "GET",
                                                       QStringLiteral("/ｶﾅ.htm"),
                                                       QStringLiteral("q=日")}
                                        << qint64(1);
    // Expects the same values as the row before it, so the encoding must be told from the bytes of
    // the line: 0x93 cannot begin a UTF-8 character, and nothing else tells the parser.
    QTest::newRow("UTF-8 line") << QStringLiteral("10.0.0.1 - 日本 [10/Oct/2000:13:55:36 +0900] \"GET /ｶﾅ.htm?q=日 "
                                                  "HTTP/1.0\" 200 1")
                                       .toUtf8()
                                << QStringList{"10.0.0.1",
                                               QStringLiteral("日本"),
                                               time,
                                               ok,
                                               "GET",
                                               QStringLiteral("/ｶﾅ.htm"),
                                               QStringLiteral("q=日")}
                                << qint64(1);
    // 200 kanji are 400 bytes in code page 932: 127 of them fit 255 bytes.
    QTest::newRow("double-byte user name cut by code page 932 bytes")
        << QString(QStringLiteral("10.0.0.1 - ") + QString(200, QChar(0x65E5)) +
                   QStringLiteral(" [10/Oct/2000:13:55:36 +0900] \"GET / HTTP/1.0\" 200 1"))
               .toUtf8()
        << QStringList{"10.0.0.1", QString(127, QChar(0x65E5)), time, ok, "GET", "/", ""} << qint64(1);
}

// The parser gets an empty exclusion list, so every row has to come back as Stored. The line stays
// alive until the row has been compared, in case the row's values point into it.
void LogLineParserTest::storedLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, values);
    QFETCH(qint64, bytes);

    LogLineParser parser(kJapan, NotExtList());
    QCOMPARE(parser.GetWebItem(std::string_view(line.constData(), line.size())), LogLineParser::Result::Stored);
    QCOMPARE(textsOf(parser.row()), values);
    QCOMPARE(parser.row().bytes, bytes);
}

// Each row spoils one thing and leaves the rest well formed, so the reason names the check that
// failed. Unlike the odd lines of storedLine_data, these give no row at all.
void LogLineParserTest::malformedLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");

    const QByteArray tail = " " + kRequest + " 200 1";
    QTest::newRow("no [") << QByteArray("1.2.3.4 - - 10/Oct/2000:13:55:36 +0900]") + tail << "no [ ... ] time";
    QTest::newRow("no ]") << QByteArray("1.2.3.4 - - [10/Oct/2000:13:55:36 +0900") + tail << "no [ ... ] time";
    // A "]" counts only behind the "[". Searching from the start of the line would find the
    // earlier one and give a time of negative length.
    QTest::newRow("] only before [") << QByteArray("1.2.3.4 - ] [10/Oct/2000:13:55:36 +0900") + tail
                                     << "no [ ... ] time";
    // Brackets with nothing between them pass the bracket check and fail at the next one, which
    // looks for the colon between date and clock.
    QTest::newRow("empty time") << QByteArray("1.2.3.4 - - []") + tail << "no : in the time";
    QTest::newRow("no colon") << QByteArray("1.2.3.4 - - [10/Oct/2000 +0900]") + tail << "no : in the time";
    QTest::newRow("unknown month") << QByteArray("1.2.3.4 - - [10/Okt/2000:13:55:36 +0900]") + tail << "bad date";
    QTest::newRow("31 February") << QByteArray("1.2.3.4 - - [31/Feb/2000:13:55:36 +0900]") + tail << "bad date";
    // 2100 divides by 100 but not by 400, so it is no leap year.
    QTest::newRow("29 February 2100") << QByteArray("1.2.3.4 - - [29/Feb/2100:13:55:36 +0900]") + tail << "bad date";
    QTest::newRow("two-digit year") << QByteArray("1.2.3.4 - - [10/Oct/00:13:55:36 +0900]") + tail << "bad date";
    QTest::newRow("hour 24") << QByteArray("1.2.3.4 - - [10/Oct/2000:24:00:00 +0900]") + tail << "bad clock time";
    QTest::newRow("minute 60") << QByteArray("1.2.3.4 - - [10/Oct/2000:13:60:00 +0900]") + tail << "bad clock time";
    QTest::newRow("zone of three digits") << QByteArray("1.2.3.4 - - [10/Oct/2000:13:55:36 +090]") + tail << "bad zone";
    // 09000 has the five characters of a valid zone, so a check of the length alone would let it
    // pass.
    QTest::newRow("zone without sign") << QByteArray("1.2.3.4 - - [10/Oct/2000:13:55:36 09000]") + tail << "bad zone";
    QTest::newRow("zone minutes 60") << QByteArray("1.2.3.4 - - [10/Oct/2000:13:55:36 +0960]") + tail << "bad zone";
    // The common tail is not used here, since its request would bring two more quotes.
    QTest::newRow("one double quote") << QByteArray("1.2.3.4 - - [10/Oct/2000:13:55:36 +0900] \"GET / 200 1")
                                      << "one double quote only";
    // One more than the largest 64-bit number; the next row is one less than the lowest. Together
    // with the two limit rows of storedLine_data they fix the border exactly.
    QTest::newRow("bytes beyond 64 bits")
        << QByteArray("1.2.3.4 - - [10/Oct/2000:13:55:36 +0900]") + " " + kRequest + " 200 9223372036854775808"
        << "bytes out of range";
    QTest::newRow("bytes below 64 bits") << QByteArray("1.2.3.4 - - [10/Oct/2000:13:55:36 +0900]") + " " + kRequest +
                                                " 200 -9223372036854775809"
                                         << "bytes out of range";
    QTest::newRow("bytes of 30 digits") << QByteArray("1.2.3.4 - - [10/Oct/2000:13:55:36 +0900]") + " " + kRequest +
                                               " 200 " + QByteArray(30, '9')
                                        << "bytes out of range";
    // The date is valid as written. The shift from -0500 to +0900 adds 14 hours, giving 13:00 on 1
    // January 10000, so the range has to be tested after the shift.
    QTest::newRow("shifted past year 9999")
        << QByteArray("1.2.3.4 - - [31/Dec/9999:23:00:00 -0500]") + tail << "date out of range";
}

void LogLineParserTest::malformedLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);

    LogLineParser parser(kJapan, NotExtList());
    try {
        // The result is not looked at: returning at all is the failure. The reason is compared
        // whole, so a change of wording in the parser has to be made in the table too.
        parser.GetWebItem(std::string_view(line.constData(), line.size()));
        QFAIL("the line was accepted");
    } catch (const LineError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), reason);
    }
}

// The shift is local offset minus log offset, in minutes to add to the logged time: from -0700 to
// +0900 it is 9 - (-7) = 16 hours. The columns are QString because QTest turns plain literals into
// that type.
void LogLineParserTest::zoneShift_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("local");
    QTest::addColumn<int>("minutes");

    QTest::newRow("west to Japan") << "-0700"
                                   << "+0900" << 16 * 60;
    QTest::newRow("same zone") << "+0900"
                               << "+0900" << 0;
    QTest::newRow("UTC to Japan") << "+0000"
                                  << "+0900" << 9 * 60;
    QTest::newRow("UTC written -0000") << "-0000"
                                       << "+0900" << 9 * 60;
    // Going west gives a negative shift: -8 - 9 = -17 hours.
    QTest::newRow("Japan to US west") << "+0900"
                                      << "-0800" << -17 * 60;
    // The minutes of a zone carry its sign and join the sum: 9:00 - 3:30 = 5:30.
    QTest::newRow("half-hour zone") << "+0330"
                                    << "+0900" << 5 * 60 + 30;
    QTest::newRow("half-hour local") << "-0400"
                                     << "+0530" << 9 * 60 + 30;
}

void LogLineParserTest::zoneShift()
{
    QFETCH(QString, zone);
    QFETCH(QString, local);
    QFETCH(int, minutes);

    const std::string zoneText = zone.toStdString();
    const std::string localText = local.toStdString();
    // An empty optional equals no number, not even the 0 of the "same zone" row, so a zone that
    // could not be read fails the test.
    QCOMPARE(ZoneShift(zoneText, localText), std::optional<int>(minutes));
}

// Where zoneShift_data checks the minutes alone, these rows check what adding them does to the
// date.
void LogLineParserTest::accessTime_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QString>("stored");

    // 10:00 at -0700 is 17:00 UTC, and 9 hours more make 02:00 of the next day.
    QTest::newRow("10:00 -0700 read in Japan")
        << "+0900" << QByteArray("10/Oct/2000:10:00:00 -0700") << "2000-10-11 02:00:00";
    QTest::newRow("same zone unchanged") << "+0900" << QByteArray("10/Oct/2000:10:00:00 +0900")
                                         << "2000-10-10 10:00:00";
    // A missing zone is read as +0000 and not as local time, so 9 hours are added. It is no error,
    // unlike a zone that is present but malformed.
    QTest::newRow("no zone is UTC") << "+0900" << QByteArray("10/Oct/2000:10:00:00") << "2000-10-10 19:00:00";
    QTest::newRow("month names in any case")
        << "+0000" << QByteArray("01/jAN/2001:00:00:00 +0000") << "2001-01-01 00:00:00";
    QTest::newRow("one-digit day") << "+0000" << QByteArray("1/Mar/2001:00:00:00 +0000") << "2001-03-01 00:00:00";
    QTest::newRow("across month end") << "+0900" << QByteArray("30/Apr/2001:20:00:00 +0000") << "2001-05-01 05:00:00";
    // The same clock time on 28 February leads to the 29th in 2000 but to 1 March in 2100: a year
    // divisible by 100 is a leap year only if 400 divides it too.
    QTest::newRow("into leap day 2000") << "+0900" << QByteArray("28/Feb/2000:20:00:00 +0000") << "2000-02-29 05:00:00";
    QTest::newRow("2100 has no leap day")
        << "+0900" << QByteArray("28/Feb/2100:20:00:00 +0000") << "2100-03-01 05:00:00";
    QTest::newRow("back across leap day")
        << "-0800" << QByteArray("01/Mar/2004:03:00:00 +0000") << "2004-02-29 19:00:00";
    QTest::newRow("forward across year end")
        << "+0900" << QByteArray("31/Dec/1999:23:30:00 -0100") << "2000-01-01 09:30:00";
    // 01:15 at +0900 is 16:15 UTC of the day before, and 5 hours less give 11:15. Day, month and
    // year all have to step back.
    QTest::newRow("back across year end")
        << "-0500" << QByteArray("01/Jan/2000:01:15:00 +0900") << "1999-12-31 11:15:00";
    QTest::newRow("half-hour zone") << "+0900" << QByteArray("15/Jan/2019:23:50:07 +0330") << "2019-01-16 05:20:07";
    QTest::newRow("seconds kept") << "-0000" << QByteArray("10/Oct/2000:13:55:59 +0100") << "2000-10-10 12:55:59";
}

void LogLineParserTest::accessTime()
{
    QFETCH(QString, local);
    QFETCH(QByteArray, time);
    QFETCH(QString, stored);

    LogLineParser parser(local, NotExtList());
    // Only the time differs between rows; the rest is a minimal line that the parser stores.
    const QByteArray line = "h - - [" + time + "] \"GET / HTTP/1.0\" 200 1";
    QCOMPARE(parser.GetWebItem(std::string_view(line.constData(), line.size())), LogLineParser::Result::Stored);
    QCOMPARE(text(parser.row().accessTime), stored);
}

void LogLineParserTest::exclusion_data()
{
    QTest::addColumn<int>("flg");
    QTest::addColumn<QByteArray>("afterTime");
    QTest::addColumn<bool>("stored");

    // The list holds no gif, so under flag 1 the image is left out; its ending is in capitals. An
    // excluded line is reported by the result, not by an exception.
    QTest::newRow("Flg 1: image excluded") << 1 << QByteArray("\"GET /img/logo.GIF HTTP/1.0\" 200 1") << false;
    QTest::newRow("Flg 1: page kept") << 1 << QByteArray("\"GET /index.htm HTTP/1.0\" 200 1") << true;
    QTest::newRow("Flg 1: tested before the bytes")
        << 1 << QByteArray("\"GET /a.gif HTTP/1.0\" 200 99999999999") << false;
    // The extension is taken from the URL before the "?". Testing the whole request target would
    // see .gif and drop a page.
    QTest::newRow("Flg 1: query part is not tested") << 1 << QByteArray("\"GET /a.htm?x.gif HTTP/1.0\" 200 1") << true;
    // A URL without an extension is excluded under flag 3.
    QTest::newRow("Flg 3: directory excluded") << 3 << QByteArray("\"GET / HTTP/1.0\" 200 1") << false;
    QTest::newRow("Flg 3: page kept") << 3 << QByteArray("\"GET /index.html HTTP/1.0\" 200 1") << true;
    // The next two rows both have an empty URL, one for lack of a request and one for lack of a
    // second space. Such lines are stored although a directory is not.
    QTest::newRow("Flg 3: no quote never excluded") << 3 << QByteArray("200 1") << true;
    QTest::newRow("Flg 3: empty URL never excluded") << 3 << QByteArray("\"GET /ksc.html\" 200 1") << true;
    QTest::newRow("Flg 0: nothing excluded") << 0 << QByteArray("\"GET /a.gif HTTP/1.0\" 200 1") << true;
}

void LogLineParserTest::exclusion()
{
    QFETCH(int, flg);
    QFETCH(QByteArray, afterTime);
    QFETCH(bool, stored);

    LogLineParser parser(kJapan, listFor(flg));
    const QByteArray line = "h - - [10/Oct/2000:13:55:36 +0900] " + afterTime;
    const auto expected = stored ? LogLineParser::Result::Stored : LogLineParser::Result::Excluded;
    QCOMPARE(parser.GetWebItem(std::string_view(line.constData(), line.size())), expected);
}

// One parser serves many lines, so each call has to clear the values of the call before.
void LogLineParserTest::valuesOfTheNextLineReplaceThePrevious()
{
    LogLineParser parser(kJapan, NotExtList());
    // The first line fills every field, so that anything left over would show in the second row.
    const QByteArray first =
        QStringLiteral("日本 - 利用者 [10/Oct/2000:13:55:36 +0900] \"GET /日?本 HTTP/1.0\" 404 5").toUtf8();
    // This line has no request and one number only, so status, method, URL and parameters must be
    // empty and the bytes 1. Without clearing, the status would still be that of the 404.
    const QByteArray second = "h - - [10/Oct/2000:13:55:36 +0900] 1";
    parser.GetWebItem(std::string_view(first.constData(), first.size()));
    QCOMPARE(text(parser.row().status), QStringLiteral("404(存在しないﾘｿｰｽ)"));
    parser.GetWebItem(std::string_view(second.constData(), second.size()));
    // The extra parentheses keep the commas of the list from being read as further arguments of
    // the macro.
    QCOMPARE(textsOf(parser.row()), (QStringList{"h", "-", "2000-10-10 13:55:36", "", "", "", ""}));
    QCOMPARE(parser.row().bytes, qint64(1));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(LogLineParserTest)
#include "LogLineParserTest.moc"
