// CSV fields: RFC 4180 quoting, and the apostrophe before a text a
// spreadsheet would run as a formula.
#include "analyzer/logdb/CsvField.h"
#include <QtTest>

using namespace quilvo;

// Checks two CSV field writers against one table of inputs. Qt Test calls fields_data() first,
// then runs fields() once per row, fetching the columns by name. Each row holds the input bytes,
// the output expected from AppendCsvField and the output expected from AppendRawCsvField. The two
// outputs differ only where the guarded writer puts an apostrophe before the text.
class CsvFieldTest : public QObject {
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
};

void CsvFieldTest::fields_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("guarded");
    QTest::addColumn<QByteArray>("raw");
    QTest::newRow("equals") << QByteArray("=1+1") << QByteArray("'=1+1") << QByteArray("=1+1");
    QTest::newRow("plus") << QByteArray("+x") << QByteArray("'+x") << QByteArray("+x");
    QTest::newRow("at") << QByteArray("@a") << QByteArray("'@a") << QByteArray("@a");
    QTest::newRow("minus text") << QByteArray("-x") << QByteArray("'-x") << QByteArray("-x");
    QTest::newRow("minus sum") << QByteArray("-1+1") << QByteArray("'-1+1") << QByteArray("-1+1");
    QTest::newRow("minus two points") << QByteArray("-1.2.3") << QByteArray("'-1.2.3") << QByteArray("-1.2.3");
    QTest::newRow("minus point") << QByteArray("-.") << QByteArray("'-.") << QByteArray("-.");
    // A minus with nothing after it stays bare, while "-." above gets the apostrophe.
    QTest::newRow("lone minus") << QByteArray("-") << QByteArray("-") << QByteArray("-");
    QTest::newRow("negative integer") << QByteArray("-12") << QByteArray("-12") << QByteArray("-12");
    QTest::newRow("negative decimal") << QByteArray("-1.5") << QByteArray("-1.5") << QByteArray("-1.5");
    QTest::newRow("negative fraction") << QByteArray("-.5") << QByteArray("-.5") << QByteArray("-.5");
    // Groups of three digits after the first comma keep this a number, so no apostrophe; the
    // commas alone force the quotes.
    QTest::newRow("negative grouped") << QByteArray("-1,234,567.5") << QByteArray("\"-1,234,567.5\"")
                                      << QByteArray("\"-1,234,567.5\"");
    // Only two digits follow the comma, so this counts as text. The apostrophe goes inside the
    // opening quote, making it part of the field's value.
    QTest::newRow("minus short group") << QByteArray("-1,23") << QByteArray("\"'-1,23\"")
                                       << QByteArray("\"-1,23\"");
    QTest::newRow("minus long group") << QByteArray("-1,2345") << QByteArray("\"'-1,2345\"")
                                      << QByteArray("\"-1,2345\"");
    QTest::newRow("minus leading comma") << QByteArray("-,123") << QByteArray("\"'-,123\"")
                                         << QByteArray("\"-,123\"");
    QTest::newRow("number") << QByteArray("1234") << QByteArray("1234") << QByteArray("1234");
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << QByteArray("");
    QTest::newRow("url") << QByteArray("/a.htm") << QByteArray("/a.htm") << QByteArray("/a.htm");
    QTest::newRow("equals inside") << QByteArray("a=1&b=2") << QByteArray("a=1&b=2") << QByteArray("a=1&b=2");
    // Only the first byte counts here: a blank before the equals sign means no apostrophe.
    QTest::newRow("leading blank") << QByteArray(" =1") << QByteArray(" =1") << QByteArray(" =1");
    QTest::newRow("status") << QByteArray("200 OK") << QByteArray("200 OK") << QByteArray("200 OK");
    // These bytes are not valid UTF-8 and must come out unchanged, so the writers may not
    // re-encode.
    QTest::newRow("code page 932") << QByteArray("\xB4\xD7\xB0") << QByteArray("\xB4\xD7\xB0")
                                   << QByteArray("\xB4\xD7\xB0");
    QTest::newRow("quoted plain") << QByteArray("a,\"b\"") << QByteArray("\"a,\"\"b\"\"\"")
                                  << QByteArray("\"a,\"\"b\"\"\"");
    QTest::newRow("quoted formula") << QByteArray("=HYPERLINK(\"http://x\",\"y\")")
                                    << QByteArray("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"")
                                    << QByteArray("\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"");
    // The line break forces quotes and is kept as CR LF inside them.
    QTest::newRow("line break after at") << QByteArray("@a\r\nb") << QByteArray("\"'@a\r\nb\"")
                                         << QByteArray("\"@a\r\nb\"");
}

void CsvFieldTest::fields()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, guarded);
    QFETCH(QByteArray, raw);
    const std::string_view view(field.constData(), size_t(field.size()));
    // Starting from "x," shows that the writer appends and keeps what the string already holds.
    std::string out = "x,";
    AppendCsvField(out, view);
    QCOMPARE(QByteArray::fromStdString(out), "x," + guarded);
    out.clear();
    AppendRawCsvField(out, view);
    QCOMPARE(QByteArray::fromStdString(out), raw);
}

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class.
QTEST_GUILESS_MAIN(CsvFieldTest)
#include "CsvFieldTest.moc"
