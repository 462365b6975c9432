// Line splitting by the three line-ending modes, on small byte fixtures; a
// gzip log read uncompressed; a read resumed at an offset; a last half line
// held back.
#include "analyzer/import/LineReader.h"
#include "common/ErrorReport.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>
#include <utility>
#include <zlib.h>

using namespace quilvo;

namespace {

// The name is fixed, so a second call in the same environment overwrites the first fixture. It is
// appended without a separator, so dir() has to end in one. The QFile closes on return, which
// flushes the bytes before a reader opens the path.
QString WriteFile(const test::TestEnvironment &env, const QByteArray &bytes)
{
    const QString path = env.dir() + QStringLiteral("fixture.log");
    QFile file(path);
    // A short write counts as a failure too. qFatal aborts the whole run; QVERIFY would not
    // compile here, as it returns without a value.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

// bytes as one gzip member.
QByteArray Gzip(const QByteArray &bytes)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    // The zeroed stream selects zlib's default allocators.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("zlib cannot compress");
    // The bound depends on the settings made by deflateInit2, so it is asked for afterwards. With
    // room for the worst case, one deflate call with Z_FINISH must reach Z_STREAM_END.
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("zlib cannot compress");
    // Unused bytes of the bound would otherwise follow the gzip trailer and spoil the joining of
    // two members.
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Drains the reader up to End. A line over the limit leaves a marker in its place, so the tests
// also see where it stood among the others.
QList<QByteArray> ReadAll(LineReader &reader)
{
    QList<QByteArray> lines;
    std::string_view line;
    // The bytes are copied out of the view, so the list does not depend on what the following
    // next() does with the storage behind it.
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
    void compressedAndResumed_data();
    void compressedAndResumed();
    void damagedGzipFails_data();
    void damagedGzipFails();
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
    // Ten fixtures times three modes give 30 rows, named like "lf: mixed".
    for (const auto &row : ends) {
        for (const auto &[modeName, mode] : {std::pair{"crlf", crlf}, std::pair{"lf", lf}, std::pair{"cr", cr}})
            QTest::addRow("%s: %s", modeName, row.name) << row.bytes << mode << row.lines;
    }
    // The length 9 is needed because a QByteArray built from a plain literal would stop at the
    // first NUL.
    const QByteArray nuls("a\0b\r\n\0\0\nc", 9);
    QTest::newRow("crlf: NUL bytes stay") << nuls << crlf << L{QByteArray("a\0b", 3), QByteArray("\0\0", 2), "c"};
    QTest::newRow("cr: NUL bytes stay") << nuls << cr << L{QByteArray("a\0b", 3), QByteArray("\0\0", 2), "c"};
    QTest::newRow("lf: NUL bytes dropped") << nuls << lf << L{"ab", "", "c"};
}

void LineReaderTest::splitsByMode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LineEnding, mode);
    QFETCH(QList<QByteArray>, lines);
    test::TestEnvironment env;
    LineReader reader(WriteFile(env, bytes), mode);
    // The count and position below hold only after the reader is drained. Position counts bytes of
    // the file, not of the lines: with NULs dropped it must still reach 9.
    QCOMPARE(ReadAll(reader), lines);
    QCOMPARE(reader.lineNumber(), lines.size());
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
    // The x's fill offsets 0 to 1048574, so the CR is the last byte of the first mebibyte and the
    // LF opens the next. An LF taken as a line end of its own would add an empty fourth line.
    const QByteArray longLine(1024 * 1024 - 1, 'x');
    const QByteArray otherLong(1500 * 1000, 'y');
    LineReader reader(WriteFile(env, longLine + "\r\n" + otherLong + "\nz"), mode);
    QCOMPARE(ReadAll(reader), (QList<QByteArray>{longLine, otherLong, "z"}));
    QCOMPARE(reader.lineNumber(), 3);
}

void LineReaderTest::skipsOverLongLines()
{
    test::TestEnvironment env;
    const QByteArray huge(3 * 1024 * 1024, 'h');
    // The limit is 10 bytes, so the 12-byte first line is too long. A skipped line must yield one
    // result however many blocks it covers, also when the file ends without a line end.
    LineReader reader(WriteFile(env, "0123456789AB\r\nok\r\n" + huge + "\r\nend\r\n" + huge), LineEnding::CrLf, 10);
    QCOMPARE(ReadAll(reader), (QList<QByteArray>{"<too long>", "ok", "<too long>", "end", "<too long>"}));
}

void LineReaderTest::reportsPositionAndNumber()
{
    test::TestEnvironment env;
    // Line ends count in the position: 2 + 2 bytes give 4, the blank line's CR LF gives 6, and
    // "cd" ends at 8.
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
    // Reaching End must not count as another line.
    QCOMPARE(reader.lineNumber(), 3);
}

void LineReaderTest::missingFileFails()
{
    test::TestEnvironment env;
    QVERIFY_THROWS_EXCEPTION(StepError, LineReader(env.dir() + QStringLiteral("missing.log"), LineEnding::Lf));
}

// The same lines from a plain file and a gzip file (one member or two joined):
// read whole, resumed after the first line, with the half last line held back or not.
void LineReaderTest::compressedAndResumed_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("skip");
    QTest::addColumn<bool>("holdBack");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<qint64>("end");
    // "first" and CR LF take 7 bytes, "second" and LF another 7, "half" 4. Hence the offsets 7, 14
    // and 18 below, which count uncompressed bytes for the gzip rows too.
    const QByteArray text = "first\r\nsecond\nhalf";
    const QList<QByteArray> all{"first", "second", "half"};
    const QList<QByteArray> complete{"first", "second"};
    // The two members meet inside "second", so a line has to continue from one member into the
    // next. Gzip rows get the same .log name as plain ones, so the name cannot tell them apart.
    for (const auto &[name, file] : {std::pair{"plain", text}, std::pair{"gzip", Gzip(text)},
                                     std::pair{"gzip of two members", Gzip("first\r\nsec") + Gzip("ond\nhalf")}}) {
        QTest::newRow(name) << file << qint64(0) << false << all << qint64(text.size());
        QTest::newRow((QByteArray(name) + ", half line held back").constData())
            << file << qint64(0) << true << complete << qint64(14);
        QTest::newRow((QByteArray(name) + ", resumed").constData())
            << file << qint64(7) << true << QList<QByteArray>{"second"} << qint64(14);
    }
}

void LineReaderTest::compressedAndResumed()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, skip);
    QFETCH(bool, holdBack);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(qint64, end);
    test::TestEnvironment env;
    LineReader reader(WriteFile(env, file), LineEnding::CrLf);
    if (holdBack)
        reader.holdBackHalfLine();
    // Both settings come before the first next(). The second argument is the number of lines
    // already passed, so numbering goes on from 1 after a resume.
    reader.skipTo(skip, skip ? 1 : 0);
    QCOMPARE(ReadAll(reader), lines);
    QCOMPARE(reader.position(), end);
    QCOMPARE(reader.lineNumber(), (skip ? 1 : 0) + lines.size());
    // An end at 14 means "second", starting at 7, was the last line given out; otherwise it was
    // "half", starting at 14.
    QCOMPARE(reader.lastLineStart(), end == 14 ? qint64(7) : qint64(14));
}

void LineReaderTest::damagedGzipFails_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    QByteArray damaged = Gzip("a line\nanother line\n");
    // The gzip header written here takes 10 bytes, so offset 12 lies in the compressed data.
    damaged[12] = char(damaged[12] ^ 0x5a);
    QTest::newRow("damaged") << damaged << QStringLiteral("damaged gzip data");
    const QByteArray whole = Gzip("a line\nanother line\n");
    // The trailer is 8 bytes, a checksum and a length. Cutting 6 leaves the compressed data
    // complete, so only the incomplete trailer shows that the file is short.
    QTest::newRow("cut short") << whole.left(whole.size() - 6) << QStringLiteral("ends before their end");
}

void LineReaderTest::damagedGzipFails()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    test::TestEnvironment env;
    // Opening stays outside the try block: the error has to come from next(). How many lines are
    // given out before it is left open.
    LineReader reader(WriteFile(env, file), LineEnding::Lf);
    std::string_view line;
    try {
        while (reader.next(line) != LineReader::Next::End) {
        }
        QFAIL("a damaged gzip file was read to its end");
    } catch (const StepError &error) {
        QVERIFY2(error.description().contains(reason), qPrintable(error.description()));
    }
}

QTEST_GUILESS_MAIN(LineReaderTest)
#include "LineReaderTest.moc"
