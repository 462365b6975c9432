/*
 * Pins down how text is measured, cut and converted in code page 932 bytes, and how raw log bytes
 * become text. Each slot ending in _data fills a table, and Qt Test then runs the slot of the same
 * name once per row, where QFETCH needs the column names and types declared there. The same
 * characters recur in several tables, so a change to the width rule tends to show in both the
 * cutting and the length rows.
 */
#include "common/Cp932.h"
#include "common/General.h"
#include "support/TestEnvironment.h"

#include <QTest>

using namespace quilvo;

class TestAnsiText : public QObject {
    Q_OBJECT
private slots:
    void ansiLeft_data();
    void ansiLeft();
    void ansiLength_data();
    void ansiLength();
    void cp932Conversion_data();
    void cp932Conversion();
    void unrepresentableBecomesQuestionMark();
    void decodeLogText_data();
    void decodeLogText();

private:
    quilvo::test::TestEnvironment m_env;
};

void TestAnsiText::ansiLeft_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("result");
    const QString ascii300(300, QLatin1Char('a'));
    QTest::newRow("300 single bytes cut to 255") << ascii300 << 255 << ascii300.left(255);
    QTest::newRow("shorter text unchanged") << "GET" << 50 << "GET";
    QTest::newRow("trailing spaces removed") << "abc   " << 255 << "abc";
    QTest::newRow("cut inside spaces") << "abc   def" << 5 << "abc";
    QTest::newRow("leading spaces kept") << "  abc" << 255 << "  abc";
    QTest::newRow("zero width") << "abc" << 0 << "";
    QTest::newRow("double-byte fits") << "日本語" << 6 << "日本語";
    // Three characters take 6 bytes. A width of 5 would end in the middle of the third, so it is
    // dropped whole and 4 bytes remain.
    QTest::newRow("double-byte straddling the cut dropped") << "日本語" << 5 << "日本";
    QTest::newRow("half-width katakana one byte each") << "ｱｸｾｽｴﾗｰ" << 5 << "ｱｸｾｽｴ";
    QTest::newRow("mixed widths") << "aｱ日b" << 3 << "aｱ";
    QTest::newRow("mixed widths exact") << "aｱ日b" << 4 << "aｱ日";
    // Trailing spaces go after the cut: width 4 drops the two-byte character, leaving "ab " with a
    // space that is then removed too.
    QTest::newRow("space before dropped character removed") << "ab 日" << 4 << "ab";
    // A character outside the code page counts as two bytes here, so 1 + 2 just fits in 3,
    // although toCp932 writes it as a single "?".
    QTest::newRow("unrepresentable kept as two bytes") << "aé" << 3 << "aé";
    QTest::newRow("unrepresentable straddling dropped") << "aéb" << 2 << "a";
    // The emoji is two UTF-16 units but counts as one two-byte character, so a cut must not leave
    // half a surrogate pair.
    QTest::newRow("emoji kept whole") << QStringLiteral("a\U0001F600b") << 3 << QStringLiteral("a\U0001F600");
    QTest::newRow("emoji never split") << QStringLiteral("a\U0001F600b") << 2 << "a";
}

void TestAnsiText::ansiLeft()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, result);
    QCOMPARE(AnsiLeft(text, width), result);
}

void TestAnsiText::ansiLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("ascii") << "/index.htm" << 10;
    QTest::newRow("kanji") << "接続日時" << 8;
    // The voiced sound mark is a character of its own: five half-width ones plus two kanji give 5
    // + 4 = 9.
    QTest::newRow("half-width katakana") << "ｻｰﾋﾞｽ状態" << 9;
    QTest::newRow("wave dash of the period caption") << "～" << 2;
    QTest::newRow("unrepresentable latin") << "é" << 2;
    QTest::newRow("emoji") << QStringLiteral("\U0001F600") << 2;
}

void TestAnsiText::ansiLength()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(AnsiLength(text), bytes);
}

void TestAnsiText::cp932Conversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "a,b\r\n" << QByteArray("a,b\r\n");
    QTest::newRow("half-width katakana") << "ｱ" << QByteArray::fromHex("b1");
    QTest::newRow("kanji") << "日本" << QByteArray::fromHex("93fa967b");
    // Microsoft's table maps 8160 to U+FF5E, while plain Shift_JIS tables give U+301C, which would
    // fail the way back.
    QTest::newRow("Microsoft wave dash") << "～" << QByteArray::fromHex("8160");
    QTest::newRow("NEC circled digit") << "①" << QByteArray::fromHex("8740");
}

// Both directions are compared, so a row fits here only if its text survives the round trip.
void TestAnsiText::cp932Conversion()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toCp932(text), bytes);
    QCOMPARE(fromCp932(bytes), text);
}

void TestAnsiText::unrepresentableBecomesQuestionMark()
{
    // One "?" per character, not per UTF-16 unit: the emoji's surrogate pair gives a single one.
    QCOMPARE(toCp932(QStringLiteral("caf\u00e9 \U0001F600!")), QByteArray("caf? ?!"));
}

void TestAnsiText::decodeLogText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("127.0.0.1 - - [10/Oct/2000:13:55:36 -0700]")
                           << "127.0.0.1 - - [10/Oct/2000:13:55:36 -0700]";
    QTest::newRow("utf-8") << QByteArray("GET /日本.htm") << "GET /日本.htm";
    // 93 cannot start a UTF-8 sequence, so these bytes have to be read as code page 932 and give
    // the same text as the UTF-8 row.
    QTest::newRow("code page 932") << QByteArray("GET /") + QByteArray::fromHex("93fa967b") + ".htm"
                                   << "GET /日本.htm";
    QTest::newRow("half-width katakana byte") << QByteArray::fromHex("b1b2") << "ｱｲ";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestAnsiText::decodeLogText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeLogText(bytes), text);
}

QTEST_GUILESS_MAIN(TestAnsiText)
#include "tst_ansitext.moc"
