// RowBinary rows fed in pieces cut anywhere: every row whole and exact, also
// across cuts inside a length, a text or a number, and a cut-off answer told.
#include "analyzer/store/RowBinaryReader.h"
#include <QtTest>
#include <array>
#include <string>
#include <vector>

using namespace quilvo;

namespace {

// Texts are compared by length and bytes, so a NUL inside counts like any other character.
struct Row {
    std::string text;
    qint64 number;
    bool operator==(const Row &other) const { return text == other.text && number == other.number; }
};

// A String and an Int64 column as the server writes them.
std::string Encode(const std::vector<Row> &rows)
{
    std::string bytes;
    for (const Row &row : rows) {
        // The length goes out seven bits at a time, lowest first, with the high bit set while more
        // follow: 200 becomes 0xC8 0x01. The end is tested after writing, so an empty text still
        // gets its one zero byte.
        for (quint64 length = row.text.size();; length >>= 7) {
            bytes += char((length & 0x7f) | (length >= 0x80 ? 0x80 : 0));
            if (length < 0x80)
                break;
        }
        bytes += row.text;
        // Lowest byte first. The cast to unsigned makes the shift plain for negative numbers: -1
        // gives eight 0xFF bytes.
        for (int i = 0; i < 8; ++i)
            bytes += char(quint64(row.number) >> (8 * i));
    }
    return bytes;
}

// cutOff() picks rows 0, 1 and 3 by index, so new rows belong at the end.
std::vector<Row> Rows()
{
    // 20000 is above 16383 and needs a three-byte length.
    std::vector<Row> rows{{"", 0},
                          {"/a\tb\nc\\d", -1},
                          {std::string("nul\0inside", 10), std::numeric_limits<qint64>::max()},
                          {std::string(200, 'x'), 42}, // a two-byte length
                          {std::string(20000, 'y'), std::numeric_limits<qint64>::min()}};
    for (int i = 0; i < 150; ++i) // more than one batch
        rows.push_back({"/page" + std::to_string(i), i});
    return rows;
}

// Feeds bytes in pieces starting at cuts; returns the rows read.
std::vector<Row> Read(const std::string &bytes, const std::vector<size_t> &cuts, bool &atRowEnd)
{
    std::vector<Row> rows;
    // The reader hands over a flat list of fields, possibly of several rows: with two columns, the
    // text is at each even index and its number right after it.
    RowBinaryReader reader({BinaryColumn::String, BinaryColumn::Int64},
                           [&rows](const std::vector<RowBinaryReader::Field> &fields) {
                               for (size_t at = 0; at < fields.size(); at += 2)
                                   rows.push_back({std::string(fields[at].text), fields[at + 1].number});
                               return true;
                           });
    size_t from = 0;
    // The cuts must ascend and stay within bytes, or cut - from would wrap around. A cut at 0 or
    // at the end feeds an empty piece, which must do no harm.
    for (const size_t cut : cuts) {
        reader.feed(std::string_view(bytes).substr(from, cut - from));
        from = cut;
    }
    reader.feed(std::string_view(bytes).substr(from));
    atRowEnd = reader.atRowEnd();
    return rows;
}

} // namespace

// The tests encode known rows by hand, feed them to a RowBinaryReader and compare what its
// callback received; no server takes part.
class RowBinaryReaderTest : public QObject {
    Q_OBJECT
private slots:
    void cutAnywhere();
    void byteByByte();
    void cutOff();
    void stops();
    void unsignedWidths();
};

void RowBinaryReaderTest::cutAnywhere()
{
    const std::vector<Row> expected = Rows();
    const std::string bytes = Encode(expected);
    // Every cut up to 400 is tried, then each 97th. The first four rows take 9, 17, 19 and 210
    // bytes, so the dense part covers them whole and, from byte 255, the three length bytes of the
    // fifth.
    for (size_t cut = 0; cut <= bytes.size(); cut += cut < 400 ? 1 : 97) {
        bool atRowEnd = false;
        QVERIFY2(Read(bytes, {cut}, atRowEnd) == expected, qPrintable(QString::number(cut)));
        QVERIFY(atRowEnd);
    }
}

void RowBinaryReaderTest::byteByByte()
{
    const std::vector<Row> expected = Rows();
    const std::string bytes = Encode(expected);
    std::vector<size_t> cuts;
    // Cuts at 1, 2 and so on up to the last byte make every piece one byte long, so the reader
    // must carry its state over many feeds within one field.
    for (size_t at = 1; at < bytes.size(); ++at)
        cuts.push_back(at);
    bool atRowEnd = false;
    QVERIFY(Read(bytes, cuts, atRowEnd) == expected);
    QVERIFY(atRowEnd);
}

void RowBinaryReaderTest::cutOff()
{
    const std::vector<Row> rows = Rows();
    const std::string whole = Encode({rows[3]});
    // The row is 210 bytes long: 1 ends inside its length, 2 right after the length, 100 inside
    // the text and 209 one byte short of the number's end.
    for (const size_t keep : {size_t(1), size_t(2), size_t(100), whole.size() - 1}) {
        // Starts as the opposite of the expected answer, so the check cannot pass on an unset
        // value.
        bool atRowEnd = true;
        // The two whole rows before the cut still arrive; only the broken third is held back.
        QVERIFY(Read(Encode({rows[0], rows[1]}) + whole.substr(0, keep), {}, atRowEnd).size() == 2);
        QVERIFY(!atRowEnd);
    }
}

void RowBinaryReaderTest::stops()
{
    int calls = 0;
    // Answers true on the first call and false on the second, which tells the reader to stop.
    RowBinaryReader reader({BinaryColumn::String, BinaryColumn::Int64},
                           [&calls](const std::vector<RowBinaryReader::Field> &) { return ++calls < 2; });
    const std::string bytes = Encode(Rows());
    // The 155 rows take more than one batch, so the second call comes within this feed.
    QVERIFY(!reader.feed(bytes));
    // Once stopped, the reader stays so: it refuses further bytes and calls back no more, which
    // keeps calls at 2.
    QVERIFY(!reader.feed(bytes));
    QCOMPARE(calls, 2);
}

// The keyed tallies' columns: a UInt64 key, a UInt8 unit and a UInt32 count,
// each read at its own width (a wrong one shifts every later field), cut anywhere.
void RowBinaryReaderTest::unsignedWidths()
{
    // The largest value of each width shows a lost or sign-extended byte; the values with
    // differing bytes show a wrong byte order.
    const std::vector<std::array<quint64, 3>> expected{
        {0, 0, 0}, {~quint64(0), 255, 0xffffffffu}, {0x0102030405060708u, 7, 0x01020304u}, {1, 1, 1}};
    std::string bytes;
    for (const auto &row : expected) {
        // The same order as the reader's columns below; a row takes 13 bytes, the four rows 52.
        const size_t widths[] = {8, 1, 4};
        for (size_t column = 0; column < 3; ++column)
            for (size_t i = 0; i < widths[column]; ++i)
                bytes += char(row[column] >> (8 * i));
    }
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        std::vector<std::array<quint64, 3>> rows;
        RowBinaryReader reader({BinaryColumn::UInt64, BinaryColumn::UInt8, BinaryColumn::UInt32},
                               [&rows](const std::vector<RowBinaryReader::Field> &fields) {
                                   // Three fields a row here. The casts bring each number back to
                                   // unsigned, so the largest UInt64 compares equal.
                                   for (size_t at = 0; at < fields.size(); at += 3)
                                       rows.push_back({quint64(fields[at].number), quint64(fields[at + 1].number),
                                                       quint64(fields[at + 2].number)});
                                   return true;
                               });
        reader.feed(std::string_view(bytes).substr(0, cut));
        reader.feed(std::string_view(bytes).substr(cut));
        QVERIFY2(rows == expected, qPrintable(QString::number(cut)));
        QVERIFY(reader.atRowEnd());
    }
}

// The reader works on bytes in memory alone, so no application object is needed.
QTEST_APPLESS_MAIN(RowBinaryReaderTest)
#include "RowBinaryReaderTest.moc"
