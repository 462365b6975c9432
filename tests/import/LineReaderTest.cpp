// Line splitting by the three line-ending modes, on small byte fixtures.
#include "analyzer/import/LineReader.h"
#include "common/ErrorReport.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>

using namespace quilvo;

namespace {

QString WriteFile(const test::TestEnvironment &env, const QByteArray &bytes)
{
    const QString path = env.dir() + QStringLiteral("fixture.log");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

QList<QByteArray> ReadAll(LineReader &reader)
{
    QList<QByteArray> lines;
    std::string_view line;
    for (LineReader::Next next; (next = reader.next(line)) != LineReader::Next::End;)
        lines.append(next == LineReader::Next::Line ? QByteArray(line.data(), qsizetype(line.size()))
                                                    : QByteArrayLiteral("<too long>"));
    return lines;
}

} // namespace

class LineReaderTest : public QObject {
    Q_OBJECT
private slots:
    void splitsByMode_data();
    void splitsByMode();
    void lineEndAcrossBlocks();
    void skipsOverLongLines();
    void reportsPositionAndNumber();
    void missingFileFails();
};

void LineReaderTest::splitsByMode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LineEnding>("mode");
    QTest::addColumn<QList<QByteArray>>("lines");
    using L = QList<QByteArray>;
    const auto crlf = LineEnding::CrLf;
    const auto lf = LineEnding::Lf;
    const auto cr = LineEnding::Cr;

    QTest::newRow("crlf: CR LF ends lines") << QByteArray("a\r\nb\r\n") << crlf << L{"a", "b"};
    QTest::newRow("crlf: lone CR ends a line") << QByteArray("a\rb\r") << crlf << L{"a", "b"};
    QTest::newRow("crlf: lone LF stays in the line") << QByteArray("a\nb\r\nc\n") << crlf << L{"a\nb", "c\n"};
    QTest::newRow("crlf: last line without an end") << QByteArray("a\r\nb") << crlf << L{"a", "b"};
    QTest::newRow("crlf: blank lines count") << QByteArray("\r\n\r\na\r\n \r\n") << crlf << L{"", "", "a", " "};
    QTest::newRow("crlf: CR CR LF is two lines") << QByteArray("a\r\r\nb") << crlf << L{"a", "", "b"};
    QTest::newRow("crlf: NUL bytes stay")
        << QByteArray("a\0b\r\n\0\r\n", 8) << crlf << L{QByteArray("a\0b", 3), QByteArray("\0", 1)};
    QTest::newRow("cr: reads as crlf") << QByteArray("a\r\nb\rc\n") << cr << L{"a", "b", "c\n"};
    QTest::newRow("lf: LF ends lines") << QByteArray("a\nb\n") << lf << L{"a", "b"};
    QTest::newRow("lf: CR stays in the line") << QByteArray("a\r\nb\r\n") << lf << L{"a\r", "b\r"};
    QTest::newRow("lf: lone CR does not end") << QByteArray("a\rb\n") << lf << L{"a\rb"};
    QTest::newRow("lf: NUL bytes dropped") << QByteArray("a\0b\n\0\0\nc", 8) << lf << L{"ab", "", "c"};
    QTest::newRow("lf: last line without an end") << QByteArray("a\nb") << lf << L{"a", "b"};
    QTest::newRow("empty file") << QByteArray() << crlf << L{};
    QTest::newRow("one line end only") << QByteArray("\r\n") << crlf << L{""};
}

void LineReaderTest::splitsByMode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LineEnding, mode);
    QFETCH(QList<QByteArray>, lines);
    test::TestEnvironment env;
    LineReader reader(WriteFile(env, bytes), mode);
    QCOMPARE(ReadAll(reader), lines);
    QCOMPARE(reader.lineNumber(), lines.size());
}

// A CR as the last byte of a block must wait for the next block before the
// reader knows whether an LF belongs to it; a line of a megabyte spans blocks.
void LineReaderTest::lineEndAcrossBlocks()
{
    test::TestEnvironment env;
    const QByteArray longLine(1024 * 1024 - 1, 'x');
    const QByteArray otherLong(1500 * 1000, 'y');
    LineReader reader(WriteFile(env, longLine + "\r\n" + otherLong + "\r\nz"), LineEnding::CrLf);
    QCOMPARE(ReadAll(reader), (QList<QByteArray>{longLine, otherLong, "z"}));
}

void LineReaderTest::skipsOverLongLines()
{
    test::TestEnvironment env;
    const QByteArray huge(3 * 1024 * 1024, 'h');
    LineReader reader(WriteFile(env, "0123456789AB\r\nok\r\n" + huge + "\r\nend\r\n" + huge), LineEnding::CrLf, 10);
    QCOMPARE(ReadAll(reader), (QList<QByteArray>{"<too long>", "ok", "<too long>", "end", "<too long>"}));
}

void LineReaderTest::reportsPositionAndNumber()
{
    test::TestEnvironment env;
    LineReader reader(WriteFile(env, "ab\r\n\r\ncd"), LineEnding::CrLf);
    QCOMPARE(reader.length(), 8);
    std::string_view line;
    QCOMPARE(reader.next(line), LineReader::Next::Line);
    QCOMPARE(reader.position(), 4);
    QCOMPARE(reader.next(line), LineReader::Next::Line);
    QCOMPARE(reader.lineNumber(), 2);
    QCOMPARE(reader.position(), 6);
    QCOMPARE(reader.next(line), LineReader::Next::Line);
    QCOMPARE(reader.position(), 8);
    QCOMPARE(reader.next(line), LineReader::Next::End);
    QCOMPARE(reader.lineNumber(), 3);
}

void LineReaderTest::missingFileFails()
{
    test::TestEnvironment env;
    QVERIFY_THROWS_EXCEPTION(StepError, LineReader(env.dir() + QStringLiteral("missing.log"), LineEnding::Lf));
}

QTEST_GUILESS_MAIN(LineReaderTest)
#include "LineReaderTest.moc"
