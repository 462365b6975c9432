// quilvo-cli import from outside: import then dump a fixture, defaults from
// the settings store, and the failures that must leave no output behind.
#include "common/SettingsStore.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace quilvo;
using quilvo::test::CliResult;

namespace {

// Opened without the Text flag, so CRLF and NUL bytes reach the disk exactly as given. A failed
// open or short write aborts the whole run, since a test on half a fixture would prove nothing.
// The file closes on return, before the child process reads it, and returning the path lets a call
// stand directly in an argument list.
QString WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison only
// proves something when the expected bytes are not empty, as in failures().
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Line 3 is malformed, line 4 blank, line 5 an excluded image.
const QByteArray fixture = "10.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET /index.htm?a=1 HTTP/1.1\" 200 1043\r\n"
                           "10.0.0.2 - bob [10/Oct/2000:23:59:59 +0900] \"POST /cgi/form.cgi HTTP/1.0\" 304 -\r\n"
                           "10.0.0.3 - - no time at all\r\n"
                           "\r\n"
                           "10.0.0.4 - - [11/Oct/2000:00:00:01 +0900] \"GET /logo.GIF HTTP/1.0\" 200 99\r\n";

// What dump prints for the first two log lines at +0900, in log order and not sorted by time. The
// first moves to the next day: 13:55:36 -0700 is 20:55:36 UTC, which is 05:55:36 on the 11th. The
// second is already at +0900 and keeps its time; its size "-" becomes 0, and its missing query
// leaves the last field empty.
const QByteArray fixtureRows = "10.0.0.1,-,2000-10-11 05:55:36,1043,200(正常),GET,/index.htm,a=1\r\n"
                               "10.0.0.2,bob,2000-10-10 23:59:59,0,304(変更無),POST,/cgi/form.cgi,\r\n";

} // namespace

// Qt Test runs the private slots in the order declared. A slot named like another plus _data fills
// the table whose rows that other slot then runs through, once per row.
class ImportCommandTest : public QObject {
    Q_OBJECT
private slots:
    void importThenDump();
    void defaultsFromSettings();
    void excludeTypes_data();
    void excludeTypes();
    void failures_data();
    void failures();
    void help();
};

void ImportCommandTest::importThenDump()
{
    test::TestEnvironment env;
    const QString log = WriteFile(env.dir() + QStringLiteral("nc001010.log"), fixture);
    const QString out = env.dir() + QStringLiteral("out.mdb");
    const CliResult import =
        test::RunCli({QStringLiteral("import"), QStringLiteral("-o"), out, QStringLiteral("--utc-offset"),
                      QStringLiteral("+0900"), QStringLiteral("--exclude=images"), log},
                     &env);
    QCOMPARE(import.exitCode, 0);
    // The period runs from the earliest to the latest stored day, although the first row carries
    // the later date. Only two of the five fixture lines count: the malformed, blank and image
    // lines are left out.
    QCOMPARE(QString::fromUtf8(import.out), QStringLiteral("【2000.10.10～2000.10.11】総ﾚｺｰﾄﾞ数 2件\n"));
    // The malformed line is reported with its path and line number, yet without --strict the exit
    // code stays 0.
    QVERIFY2(import.err.startsWith((log + QStringLiteral(":3: ")).toUtf8()), import.err.constData());

    const CliResult dump = test::RunCli({QStringLiteral("dump"), out}, &env);
    QCOMPARE(dump.exitCode, 0);
    QCOMPARE(dump.out, fixtureRows);
    // entryList does not descend into subdirectories, so this looks at the top level, where the
    // output is written.
    QCOMPARE(QDir(env.path()).entryList({QStringLiteral("*.tmp*"), QStringLiteral("*.part*")}, QDir::Files), QStringList());
}

// Without options the line ends and the exclusion come from the analyzer's
// settings: LineFeedTp 1 drops NUL bytes, so a line of one NUL is blank and
// does not end the file; Flg 2 with Typ "cgi" leaves out the form.
void ImportCommandTest::defaultsFromSettings()
{
    test::TestEnvironment env;
    {
        // The inner block destroys the store before the command line tool starts as a separate
        // process and reads the settings.
        SettingsStore store(kAnalyzerApplication);
        store.Write(QStringLiteral("Settings"), QStringLiteral("LineFeedTp"), QStringLiteral("1"));
        store.Write(QStringLiteral("NotExt"), QStringLiteral("Flg"), QStringLiteral("2"));
        store.Write(QStringLiteral("NotExt"), QStringLiteral("Typ"), QStringLiteral("cgi"));
    }
    // The explicit length 2 is needed because a plain C string would end at the NUL. The valid
    // line after it shows that reading goes on past the NUL.
    const QString log = WriteFile(env.dir() + QStringLiteral("a.log"),
                                  fixture + QByteArray("\0\n", 2) +
                                      "10.0.0.5 - - [11/Oct/2000:00:00:02 +0900] \"GET /after.htm HTTP/1.0\" 200 7\n");
    const QString out = env.dir() + QStringLiteral("out.mdb");
    const CliResult import = test::RunCli(
        {QStringLiteral("import"), QStringLiteral("-o"), out, QStringLiteral("--utc-offset=+0900"), log}, &env);
    QCOMPARE(import.exitCode, 0);
    // One day instead of a range: the form was the only row on the 10th, and it is excluded. The
    // logo stays, because the stored setting names only cgi.
    QCOMPARE(QString::fromUtf8(import.out), QStringLiteral("【2000.10.11】総ﾚｺｰﾄﾞ数 3件\n"));
    const CliResult dump = test::RunCli({QStringLiteral("dump"), out}, &env);
    QCOMPARE(dump.out, QByteArray("10.0.0.1,-,2000-10-11 05:55:36,1043,200(正常),GET,/index.htm,a=1\r\n"
                                  "10.0.0.4,-,2000-10-11 00:00:01,99,200(正常),GET,/logo.GIF,\r\n"
                                  "10.0.0.5,-,2000-10-11 00:00:02,7,200(正常),GET,/after.htm,\r\n"));
}

// --exclude types:LIST replaces the stored Flg and Typ; an empty list is the
// Types state that leaves nothing out.
void ImportCommandTest::excludeTypes_data()
{
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<QStringList>("urls");
    // Expected URLs stand in log order, because the test compares the lists element by element.
    const QStringList all{"/index.htm", "/cgi/form.cgi", "/logo.GIF"};
    QTest::newRow("empty list") << "types:" << all;
    // Separators and dots alone leave no type names, so this must act like the empty list.
    QTest::newRow("only separators") << "types:,.," << all;
    // The lower-case gif must also match /logo.GIF.
    QTest::newRow("one type") << "types:gif" << QStringList{"/index.htm", "/cgi/form.cgi"};
    QTest::newRow("two types, dots dropped") << "types:.gif,.htm" << QStringList{"/cgi/form.cgi"};
}

void ImportCommandTest::excludeTypes()
{
    QFETCH(QString, exclude);
    QFETCH(QStringList, urls);
    test::TestEnvironment env;
    {
        // Every row expects /cgi/form.cgi to be stored, so a run that still applied this stored
        // cgi exclusion would fail.
        SettingsStore store(kAnalyzerApplication);
        store.Write(QStringLiteral("NotExt"), QStringLiteral("Flg"), QStringLiteral("2"));
        store.Write(QStringLiteral("NotExt"), QStringLiteral("Typ"), QStringLiteral("cgi"));
    }
    const QString log = WriteFile(env.dir() + QStringLiteral("a.log"), fixture);
    const QString out = env.dir() + QStringLiteral("out.mdb");
    const CliResult import =
        test::RunCli({QStringLiteral("import"), QStringLiteral("-o"), out, QStringLiteral("--exclude"), exclude, log},
                     &env);
    QVERIFY2(import.exitCode == 0, import.err.constData());
    QStringList stored;
    for (const QByteArray &row : test::RunCli({QStringLiteral("dump"), out}, &env).out.split('\n')) {
        // Field 6 is the URL, after address, user, time, size, status and method. The plain split
        // works because no fixture field holds a comma. The final line end leaves an empty last
        // piece, which is skipped.
        if (!row.isEmpty())
            stored.append(QString::fromUtf8(row.split(',').value(6)));
    }
    QCOMPARE(stored, urls);
}

// Every failure leaves an existing output file as it was and no temporary
// file behind.
void ImportCommandTest::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Placeholders, since the test directory does not exist until failures() runs; it replaces
    // each with a real path and writes the file it needs.
    const QString good = QStringLiteral("GOOD");
    const QString bad = QStringLiteral("BAD");
    const QString notLog = QStringLiteral("NOTLOG");
    const QString out = QStringLiteral("OUT");
    // The valid log comes first, so the run fails with a readable log already given. Misuse and
    // strict refusals exit with 2, missing files and unwritable outputs with 1.
    QTest::newRow("strict, malformed line") << QStringList{"--strict", "-o", out, good, bad} << 2 << "bad.log:2: ";
    QTest::newRow("strict, not an NCSA log")
        << QStringList{"--strict", "-o", out, good, notLog} << 2 << "not an NCSA log";
    QTest::newRow("missing log") << QStringList{"-o", out, good, "missing.log"} << 1 << "missing.log: no such file";
    QTest::newRow("output directory missing") << QStringList{"-o", "nodir/out.mdb", good} << 1 << "cannot write";
    QTest::newRow("output is a log") << QStringList{"-o", "SAMEASLOG", good} << 2 << "is also a log to read";
    QTest::newRow("unknown option") << QStringList{"-o", out, "--fast", good} << 2 << "unknown option '--fast'";
    QTest::newRow("bad offset") << QStringList{"-o", out, "--utc-offset", "+2500", good} << 2 << "--utc-offset";
    QTest::newRow("bad line ends") << QStringList{"-o", out, "--line-ends=unix", good} << 2 << "--line-ends";
    QTest::newRow("bad exclusion") << QStringList{"-o", out, "--exclude=type:gif", good} << 2 << "--exclude wants";
    QTest::newRow("empty home-page list") << QStringList{"-o", out, "--home-ext=,", good} << 2 << "--home-ext wants";
    // Here OUT.mdb is text expected in the message, not the OUT placeholder.
    QTest::newRow("no output") << QStringList{good} << 2 << "-o OUT.mdb";
    QTest::newRow("no log") << QStringList{"-o", out} << 2 << "no log file";
}

void ImportCommandTest::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    test::TestEnvironment env;
    const QString out = env.dir() + QStringLiteral("out.mdb");
    const QByteArray line = "10.0.0.1 - - [10/Oct/2000:13:55:36 +0900] \"GET /a.htm HTTP/1.0\" 200 10\r\n";
    QStringList resolved{QStringLiteral("import")};
    for (const QString &arg : args) {
        if (arg == QLatin1String("GOOD"))
            resolved << WriteFile(env.dir() + QStringLiteral("good.log"), line);
        else if (arg == QLatin1String("BAD"))
            resolved << WriteFile(env.dir() + QStringLiteral("bad.log"), line + "garbage\r\n");
        else if (arg == QLatin1String("NOTLOG"))
            resolved << WriteFile(env.dir() + QStringLiteral("notlog.log"), "hello\r\n");
        else if (arg == QLatin1String("SAMEASLOG"))
            resolved << env.dir() + QStringLiteral("good.log");
        else if (arg == QLatin1String("OUT"))
            resolved << WriteFile(out, "the previous database");
        else
            resolved << (arg.contains(QLatin1Char('.')) ? env.dir() + arg : arg);
    }
    const CliResult result = test::RunCli(resolved, &env);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(result.err).contains(message), result.err.constData());
    QVERIFY(result.out.isEmpty());
    // Only rows with the OUT placeholder had an earlier output written that could be compared.
    if (args.contains(QLatin1String("OUT")))
        QCOMPARE(ReadFile(out), QByteArray("the previous database"));
    QCOMPARE(QDir(env.path()).entryList({QStringLiteral("*.tmp*"), QStringLiteral("*.part*")}, QDir::Files), QStringList());
}

// Requested help is a success and goes to standard output, whereas the failures above must leave
// standard output empty.
void ImportCommandTest::help()
{
    test::TestEnvironment env;
    const CliResult result = test::RunCli({QStringLiteral("import"), QStringLiteral("--help")}, &env);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.startsWith("usage: quilvo-cli import -o OUT.mdb"));
}

QTEST_GUILESS_MAIN(ImportCommandTest)
#include "ImportCommandTest.moc"
