/*
 * Runs the dump command and checks its exit code, standard output and standard error. initTestCase
 * writes one good log database, one file that is no database and one database with a column too
 * many; the tests only read them, so they do not depend on each other. rowsAsCsv and header
 * compare the whole output with the same expected rows, and failures expects nothing on standard
 * output.
 */
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

using namespace quilvo;
using quilvo::test::CliResult;
using quilvo::test::RunCli;

namespace {

// The method is fixed to GET. The text arguments are views, and the callers pass string literals,
// which live as long as the program.
LogRow Row(std::string_view address, std::string_view user, std::string_view time, qint64 bytes,
           std::string_view status, std::string_view url, std::string_view parameters)
{
    return LogRow{address, user, time, bytes, status, "GET", url, parameters};
}

// Stored order differs from time order: the dump follows the stored order.
const QByteArray expectedRows = "192.168.0.1,-,2024-01-09 09:15:00,1234,200 OK,GET,\"/a,b.htm\",\"q=\"\"x\"\"\"\r\n"
                                "10.0.0.1,山田,2024-01-07 10:00:00,0,404 Not Found,GET,\"/line\rbreak\",\r\n"
                                "ｸﾗｲｱﾝﾄ,,2024-01-08 11:00:00,5000000000,500,GET,\"/x\ny\",a=1\r\n";

} // namespace

class DumpCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rowsAsCsv();
    void header();
    void failures_data();
    void failures();
    void help();

private:
    test::TestEnvironment env;
    QString database;
};

void DumpCommandTest::initTestCase()
{
    database = env.dir() + QStringLiteral("fixture.mdb");
    MakeLogMdb(database);
    LogTableWriter writer(database);
    // The comma alone makes the URL quoted. Quotes inside a field are also doubled, so q="x" comes
    // out as "q=""x""".
    writer.append(Row("192.168.0.1", "-", "2024-01-09 09:15:00", 1234, "200 OK", "/a,b.htm", "q=\"x\""));
    // A lone carriage return is enough to need quotes, and the empty parameters end the row right
    // after the comma.
    writer.append(Row("10.0.0.1", "山田", "2024-01-07 10:00:00", 0, "404 Not Found", "/line\rbreak", ""));
    // 5,000,000,000 does not fit in 32 bits, so the byte count has to stay wider than that all the
    // way to the output.
    writer.append(Row("ｸﾗｲｱﾝﾄ", "", "2024-01-08 11:00:00", 5'000'000'000, "500", "/x\ny", "a=1"));
    writer.commit();
    MakeLogIndex(database);

    QFile text(env.dir() + QStringLiteral("notes.mdb"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(2048, 'x'));
    text.close();

    const QString other = env.dir() + QStringLiteral("other.mdb");
    MakeLogMdb(other);
    LogDatabase db(other, LogAccess::ReadWrite);
    QSqlQuery query(db.database());
    // The eight columns become nine, which the dump must refuse although the table name is right.
    // The query is declared after the database object and so is destroyed before it.
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE WWW ADD COLUMN extra TEXT")));
}

void DumpCommandTest::rowsAsCsv()
{
    const CliResult result = RunCli({QStringLiteral("dump"), database});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, expectedRows);
}

void DumpCommandTest::header()
{
    const CliResult result = RunCli({QStringLiteral("dump"), QStringLiteral("--header"), database});
    QCOMPARE(result.exitCode, 0);
    const QByteArray header = LogColumnNames().join(QLatin1Char(',')).toUtf8() + "\r\n";
    QCOMPARE(result.out, header + expectedRows);
}

// Exit code 1 goes with a file that is missing or is no log database, 2 with a wrong command line.
void DumpCommandTest::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << QStringList{"absent.mdb"} << 1 << "absent.mdb: no such file";
    QTest::newRow("not a database") << QStringList{"notes.mdb"} << 1 << "notes.mdb is not a log database";
    QTest::newRow("nine columns") << QStringList{"other.mdb"} << 1 << "no table WWW with eight columns";
    QTest::newRow("unknown option") << QStringList{"--all", "fixture.mdb"} << 2 << "unknown option '--all'";
    QTest::newRow("no file") << QStringList{} << 2 << "expected one database file";
    QTest::newRow("two files") << QStringList{"fixture.mdb", "fixture.mdb"} << 2 << "expected one database file";
}

void DumpCommandTest::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QStringList full{QStringLiteral("dump")};
    // Options pass through unchanged and other words become paths in the test directory, so the
    // expected message is searched for inside the longer text with the full path.
    for (const QString &arg : args)
        full.append(arg.startsWith(QLatin1Char('-')) ? arg : env.dir() + arg);
    const CliResult result = RunCli(full);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(result.err).contains(message), result.err.constData());
    QCOMPARE(result.out, QByteArray());
}

void DumpCommandTest::help()
{
    const CliResult result = RunCli({QStringLiteral("dump"), QStringLiteral("--help")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.startsWith("usage: quilvo-cli dump [--header] DB.mdb\n"));
    QCOMPARE(result.err, QByteArray());
}

QTEST_GUILESS_MAIN(DumpCommandTest)
#include "DumpCommandTest.moc"
