// quilvo-cli import of IIS W3C extended logs: the rows equal those of the same
// requests written as NCSA, a real IIS log, both formats in one import, and
// the files and lines it cannot read.
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>

using namespace quilvo;
using quilvo::test::CliResult;

namespace {

const QString kW3cFixture = QStringLiteral(QUILVO_TEST_DATA "/w3c_two_layouts.log");
const QString kNcsaFixture = QStringLiteral(QUILVO_TEST_DATA "/ncsa_same_requests.log");

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

QString WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

// Imports logs into a new file in +0900, nothing excluded.
CliResult Import(const test::TestEnvironment &env, const QString &out, const QStringList &logs,
                 const QStringList &options = {})
{
    return test::RunCli(QStringList{QStringLiteral("import"), QStringLiteral("-o"), out,
                                    QStringLiteral("--utc-offset=+0900"), QStringLiteral("--exclude=none")} +
                            options + logs,
                        &env);
}

// The dump of the rows of logs imported together.
QByteArray ImportedRows(const test::TestEnvironment &env, const QStringList &logs)
{
    const QString out = env.dir() + QStringLiteral("rows.mdb");
    QFile::remove(out);
    const CliResult import = Import(env, out, logs);
    if (import.exitCode != 0 || !import.err.isEmpty())
        qWarning("import failed: %s", import.err.constData());
    return test::RunCli({QStringLiteral("dump"), out}, &env).out;
}

} // namespace

class W3cImportCommandTest : public QObject {
    Q_OBJECT
private slots:
    void sameRowsAsNcsa();
    void realIisLog();
    void bothFormatsInOneImport();
    void unreadable_data();
    void unreadable();
    void truncatedLastLine();
    void largeBytesReadBack();
};

// Two #Fields layouts, "+" in the user name, the path and the query, "-"
// fields, a query string and a UTF-8 path: the rows equal the NCSA ones.
void W3cImportCommandTest::sameRowsAsNcsa()
{
    test::TestEnvironment env;
    const QByteArray w3c = ImportedRows(env, {kW3cFixture});
    QCOMPARE(w3c, ImportedRows(env, {kNcsaFixture}));
    QCOMPARE(w3c.count("\r\n"), 7);
    QVERIFY2(
        w3c.contains("192.168.1.7,CORP\\Taro Yamada,2024-03-01 09:01:00,250,302(一時的に削除),POST,/login.aspx,\r\n"),
        w3c.constData());
    QVERIFY2(w3c.contains("192.168.1.8,-,2024-03-01 23:59:59,0,304(変更無),GET,/資料/報告書.htm,\r\n"),
             w3c.constData());
    QVERIFY2(w3c.contains("192.168.1.6,-,2024-03-01 09:00:07,5120,200(正常),GET,/search.aspx,q=quilvo+log&page=2\r\n"),
             w3c.constData());
}

// IIS 8.5, eleven headers: every request is a row.
void W3cImportCommandTest::realIisLog()
{
    test::TestEnvironment env;
    const QString out = env.dir() + QStringLiteral("iis.mdb");
    const CliResult import = Import(env, out, {QStringLiteral(QUILVO_REAL_LOGS "/iis_w3c_big.log")});
    QCOMPARE(import.exitCode, 0);
    QCOMPARE(import.err, QByteArray());
    QCOMPARE(QString::fromUtf8(import.out), QStringLiteral("【2015.01.13～2015.01.14】総ﾚｺｰﾄﾞ数 210件\n"));
    const QByteArray rows = test::RunCli({QStringLiteral("dump"), out}, &env).out;
    QVERIFY2(rows.startsWith("157.55.39.146,-,2015-01-13 09:32:17,1405,404(存在しないﾘｿｰｽ),GET,/robots.txt,\r\n"),
             rows.left(200).constData());
}

void W3cImportCommandTest::bothFormatsInOneImport()
{
    test::TestEnvironment env;
    const QByteArray ncsa = ImportedRows(env, {kNcsaFixture});
    const QByteArray w3c = ImportedRows(env, {kW3cFixture});
    QCOMPARE(ImportedRows(env, {kW3cFixture, kNcsaFixture, kW3cFixture}), w3c + ncsa + w3c);
}

// A W3C log whose fields cannot give a row is refused as a whole, like a
// file that is no log at all; the other files are read.
void W3cImportCommandTest::unreadable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray line = "2024-03-01 00:00:05 192.168.1.5 /a.htm\r\n";
    const QString missing =
        QStringLiteral("a W3C extended log whose #Fields lack time or cs-uri-stem, or date with no #Date");
    QTest::newRow("no cs-uri-stem") << "#Software: IIS\r\n#Fields: date time c-ip cs-uri-query\r\n" + line << missing;
    QTest::newRow("no time") << "#Fields: date c-ip cs-uri-stem\r\n" + line << missing;
    QTest::newRow("no #Fields before the data") << "#Software: IIS\r\n#Version: 1.0\r\n" + line << missing;
    QTest::newRow("the last #Fields of the header counts")
        << "#Fields: date time c-ip cs-uri-stem\r\n#Fields: date time c-ip\r\n" + line << missing;
    QTest::newRow("a comment line is no W3C directive")
        << "# access log\r\n" + line << QStringLiteral("not an NCSA log (nor a W3C extended log)");
}

void W3cImportCommandTest::unreadable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    test::TestEnvironment env;
    const QString refused = WriteFile(env.dir() + QStringLiteral("u_ex240301.log"), bytes);
    const QString out = env.dir() + QStringLiteral("out.mdb");
    const CliResult import = Import(env, out, {refused, kW3cFixture});
    QCOMPARE(import.exitCode, 0);
    QCOMPARE(QString::fromUtf8(import.err),
             refused + QStringLiteral(": ") + message +
                 QStringLiteral(", skipped\nquilvo-cli import: skipped 0 malformed line(s) and 1 file(s)\n"));
    QVERIFY(import.out.contains("総ﾚｺｰﾄﾞ数 7件"));

    const CliResult strict = Import(env, out, {refused, kW3cFixture}, {QStringLiteral("--strict")});
    QCOMPARE(strict.exitCode, 2);
}

// A log cut off while IIS wrote it: the last line is reported as FILE:LINE
// and skipped, the lines before it are stored.
void W3cImportCommandTest::truncatedLastLine()
{
    test::TestEnvironment env;
    const QString log = WriteFile(env.dir() + QStringLiteral("u_ex240301.log"),
                                  ReadFile(kW3cFixture) + "2024-03-01 15:00:04 192.168.1.9 - GET /cut.htm - 20");
    const QString out = env.dir() + QStringLiteral("out.mdb");
    const CliResult import = Import(env, out, {log});
    QCOMPARE(import.exitCode, 0);
    QCOMPARE(QString::fromUtf8(import.err),
             log + QStringLiteral(":16: 8 fields where #Fields names 11\n"
                                  "quilvo-cli import: skipped 1 malformed line(s) and 0 file(s)\n"));
    QVERIFY(import.out.contains("総ﾚｺｰﾄﾞ数 7件"));
}

// 5 GB sent, in either format: stored as the number, and read back as it by
// the dump and the list's CSV file.
void W3cImportCommandTest::largeBytesReadBack()
{
    test::TestEnvironment env;
    const QString w3c = WriteFile(env.dir() + QStringLiteral("u_ex240301.log"),
                                  "#Fields: date time c-ip cs-method cs-uri-stem sc-status sc-bytes\r\n"
                                  "2024-03-01 00:00:05 192.168.1.5 GET /big.iso 200 5368709120\r\n");
    const QString ncsa = WriteFile(env.dir() + QStringLiteral("nc240301.log"),
                                   "192.168.1.6 - - [01/Mar/2024:09:00:06 +0900] \"GET /big.iso HTTP/1.1\" 200 "
                                   "5368709121\r\n");
    const QString out = env.dir() + QStringLiteral("big.mdb");
    const CliResult import = Import(env, out, {w3c, ncsa});
    QCOMPARE(import.err, QByteArray());
    QCOMPARE(import.exitCode, 0);
    QCOMPARE(test::RunCli({QStringLiteral("dump"), out}, &env).out,
             QByteArray("192.168.1.5,,2024-03-01 09:00:05,5368709120,200(正常),GET,/big.iso,\r\n"
                        "192.168.1.6,-,2024-03-01 09:00:06,5368709121,200(正常),GET,/big.iso,\r\n"));
    const QString csv = env.dir() + QStringLiteral("big.csv");
    const CliResult exported =
        test::RunCli({QStringLiteral("export"), QStringLiteral("--all-columns"), out, csv}, &env);
    QCOMPARE(exported.err, QByteArray());
    QCOMPARE(exported.exitCode, 0);
    const QByteArray lines = ReadFile(csv);
    QVERIFY2(lines.startsWith("192.168.1.6,-,2024/03/01 09:00:06,\"5,368,709,121\","), lines.constData());
    QVERIFY2(lines.contains("\r\n192.168.1.5,,2024/03/01 09:00:05,\"5,368,709,120\","), lines.constData());
}

QTEST_GUILESS_MAIN(W3cImportCommandTest)
#include "W3cImportCommandTest.moc"
