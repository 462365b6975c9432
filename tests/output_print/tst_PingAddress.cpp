// The address check of the Ping and Tracert dialog: what may reach a command line.
#include "analyzer/output/PingAddress.h"
#include <QtTest>

using namespace quilvo;

class tst_PingAddress : public QObject {
    Q_OBJECT
private slots:
    void check_data();
    void check();
};

// Accepted texts come first, then refused ones. Most refused rows break a single rule, so a
// failing row name points to the rule concerned.
void tst_PingAddress::check_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("private") << "192.168.0.1" << true;
    QTest::newRow("lowest") << "0.0.0.0" << true;
    QTest::newRow("highest") << "255.255.255.255" << true;
    QTest::newRow("single label") << "localhost" << true;
    QTest::newRow("domain") << "www.example.jp" << true;
    QTest::newRow("upper case") << "WWW.Example.JP" << true;
    QTest::newRow("hyphen inside") << "my-host.example.com" << true;
    QTest::newRow("leading digit") << "3com.com" << true;
    // An all-digit label is fine as long as the text as a whole isn't made of digits and dots;
    // otherwise it must be a complete IPv4 address, as the rows for three parts, five parts and
    // digits alone show.
    QTest::newRow("numeric label in a name") << "10.example.jp" << true;
    QTest::newRow("punycode") << "xn--wgv71a.jp" << true;
    QTest::newRow("label of 63") << QString(63, QLatin1Char('a')) + ".jp" << true;
    // 61 characters plus three times a dot and 63 characters: 61 + 3 * 64 = 253, the longest name
    // accepted.
    QTest::newRow("name of 253") << QString(61, QLatin1Char('a')) + QString(".%1").arg(QString(63, QLatin1Char('b'))).repeated(3) << true;

    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("blank inside") << "192.168.0.1 127.0.0.1" << false;
    QTest::newRow("trailing blank") << "192.168.0.1 " << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("line break") << "a\r\nb" << false;
    // This row and those down to the quote hold characters with a meaning of their own to a
    // command shell, on Windows or Unix.
    QTest::newRow("ampersand") << "127.0.0.1&del" << false;
    QTest::newRow("ampersand with blanks") << "127.0.0.1 & calc" << false;
    QTest::newRow("bar") << "127.0.0.1|more" << false;
    QTest::newRow("less than") << "<in.txt" << false;
    QTest::newRow("greater than") << "127.0.0.1>out" << false;
    QTest::newRow("semicolon") << "127.0.0.1;id" << false;
    QTest::newRow("command substitution") << "$(id)" << false;
    QTest::newRow("backquote") << "`id`" << false;
    QTest::newRow("percent") << "%TEMP%" << false;
    QTest::newRow("caret") << "a^b" << false;
    QTest::newRow("quote") << "\"a\"" << false;
    // With a hyphen in front, ping or tracert would take the text as an option and not as a host.
    QTest::newRow("option") << "-f" << false;
    QTest::newRow("option with value") << "-c100" << false;
    QTest::newRow("leading hyphen in a later label") << "www.-x.jp" << false;
    QTest::newRow("trailing hyphen") << "www-.example.jp" << false;
    QTest::newRow("underscore") << "my_host" << false;
    QTest::newRow("empty label") << "www..jp" << false;
    QTest::newRow("leading dot") << ".example.jp" << false;
    QTest::newRow("trailing dot") << "example.jp." << false;
    QTest::newRow("octet over 255") << "256.1.1.1" << false;
    QTest::newRow("three parts") << "1.2.3" << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false;
    // Some programs read a leading zero as octal, so 010 could mean 8 instead of 10.
    QTest::newRow("leading zero") << "192.168.010.1" << false;
    QTest::newRow("digits alone") << "3232235521" << false;
    QTest::newRow("ipv6 loopback") << "::1" << false;
    QTest::newRow("ipv6 link local") << "fe80::1" << false;
    QTest::newRow("ipv6 bracketed") << "[::1]" << false;
    // QChar::isDigit is also true for full-width digits, so the check has to compare with the
    // ASCII range.
    QTest::newRow("full-width digits") << "１２７.0.0.1" << false;
    QTest::newRow("half-width katakana") << "ｱ.example.jp" << false;
    QTest::newRow("kanji") << "日本.jp" << false;
    QTest::newRow("label of 64") << QString(64, QLatin1Char('a')) + ".jp" << false;
    // One character over the limit, 62 + 192 = 254, while each label stays within 63, so only the
    // total length can cause the refusal.
    QTest::newRow("name of 254") << QString(62, QLatin1Char('a')) + QString(".%1").arg(QString(63, QLatin1Char('b'))).repeated(3) << false;
}

// The text goes in exactly as typed. Nothing is trimmed first, so a trailing blank counts against
// it.
void tst_PingAddress::check()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(IsPingAddress(text), accepted);
}

QTEST_GUILESS_MAIN(tst_PingAddress)
#include "tst_PingAddress.moc"
