// Line splitting by the three line-ending modes, on small byte fixtures.
#include "analyzer/import/LineReader.h"
#include "common/ErrorReport.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>
#include <utility>

using namespace quilvo;

namespace {

// The file is opened without QIODevice::Text, so CR and LF reach the disk as given on every
// platform. The fixed name means a second call with the same environment replaces the first
// fixture. QFile closes when the function returns, so the bytes are on disk before a reader opens
// the path.
QString WriteFile(const test::TestEnvironment &env, const QByteArray &bytes)
{
    const QString path = env.dir() + QStringLiteral("fixture.log");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

// Each view is copied into a QByteArray, so the list does not depend on what the reader does with
// its buffer later. An over-long line adds a placeholder and so keeps its place in the order.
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
    void lineEndAcrossBlocks_data();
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

    // Line ends are the same in every mode.
    const struct {
        const char *name;
        QByteArray bytes;
        L lines;
    } ends[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"CR CR LF is two lines", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR is two lines", "a\n\rb", {"a", "", "b"}},
        {"last line without an end", "a\r\nb", {"a", "b"}},
        {"blank lines count", "\r\n\n\ra\r\n \n", {"", "", "", "a", " "}},
        {"empty file", "", {}},
        {"one line end only", "\r\n", {""}},
    };
    // Ten rows times three modes give 30 cases, each expecting the same lines whatever the mode.
    for (const auto &row : ends) {
        for (const auto &[modeName, mode] : {std::pair{"crlf", crlf}, std::pair{"lf", lf}, std::pair{"cr", cr}})
            QTest::addRow("%s: %s", modeName, row.name) << row.bytes << mode << row.lines;
    }
    // The length 9 is given because the literal holds NUL bytes, at which a conversion from char
    // pointer alone would stop.
    const QByteArray nuls("a\0b\r\n\0\0\nc", 9);
    QTest::newRow("crlf: NUL bytes stay") << nuls << crlf << L{QByteArray("a\0b", 3), QByteArray("\0\0", 2), "c"};
    QTest::newRow("cr: NUL bytes stay") << nuls << cr << L{QByteArray("a\0b", 3), QByteArray("\0\0", 2), "c"};
    // Only this mode removes NULs: "a\0b" becomes "ab", and the line of two NULs becomes an empty
    // line that still counts.
    QTest::newRow("lf: NUL bytes dropped") << nuls << lf << L{"ab", "", "c"};
}

void LineReaderTest::splitsByMode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LineEnding, mode);
    QFETCH(QList<QByteArray>, lines);
    test::TestEnvironment env;
    LineReader reader(WriteFile(env, bytes), mode);
    QCOMPARE(ReadAll(reader), lines);
    // After End the number equals the lines returned, 0 for the empty file.
    QCOMPARE(reader.lineNumber(), lines.size());
    // The position counts bytes of the file, not bytes returned, so it is 9 for the NUL fixture
    // even where LF mode drops three of them.
    QCOMPARE(reader.position(), bytes.size());
}

void LineReaderTest::lineEndAcrossBlocks_data()
{
    QTest::addColumn<LineEnding>("mode");
    QTest::newRow("crlf") << LineEnding::CrLf;
    QTest::newRow("lf") << LineEnding::Lf;
    QTest::newRow("cr") << LineEnding::Cr;
}

// A CR as the last byte of a block must wait for the next block before the
// reader knows whether an LF belongs to it; a line of a megabyte spans blocks.
void LineReaderTest::lineEndAcrossBlocks()
{
    QFETCH(LineEnding, mode);
    test::TestEnvironment env;
    // With 1048575 bytes of text, the CR is the last byte of the first megabyte and the LF the
    // first byte of the second. Any block size that divides a megabyte therefore splits the pair.
    const QByteArray longLine(1024 * 1024 - 1, 'x');
    const QByteArray otherLong(1500 * 1000, 'y');
    LineReader reader(WriteFile(env, longLine + "\r\n" + otherLong + "\nz"), mode);
    QCOMPARE(ReadAll(reader), (QList<QByteArray>{longLine, otherLong, "z"}));
    // An LF taken for a line end of its own would add an empty line and give 4.
    QCOMPARE(reader.lineNumber(), 3);
}

void LineReaderTest::skipsOverLongLines()
{
    test::TestEnvironment env;
    const QByteArray huge(3 * 1024 * 1024, 'h');
    // The last argument limits a line to 10 bytes: the first line has 12, "ok" fits. After a
    // skipped line the reader must find the next line end, even 3 MiB on, and the final line is
    // reported as too long although no line end follows it.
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
    // End does not advance the number, so it stays at 3 after the fourth call.
    QCOMPARE(reader.lineNumber(), 3);
}

void LineReaderTest::missingFileFails()
{
    test::TestEnvironment env;
    // The constructor itself must throw, before any call of next().
    QVERIFY_THROWS_EXCEPTION(StepError, LineReader(env.dir() + QStringLiteral("missing.log"), LineEnding::Lf));
}

QTEST_GUILESS_MAIN(LineReaderTest)
#include "LineReaderTest.moc"
