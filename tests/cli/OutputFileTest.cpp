// The -o file of quilvo-cli import and merge: a file marked read-only is
// refused and stays as it was, a replaced file keeps its permissions, and
// what a killed run left beside the output is removed by the next run.
#include "../logdb/LogFixture.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QRegularExpression>
#include <QtTest>
#include <filesystem>

using namespace quilvo;
using quilvo::test::CliResult;

namespace {

namespace fs = std::filesystem;

int ModeOf(const QString &path)
{
    return int(fs::status(path.toStdString()).permissions() & fs::perms::mask);
}

} // namespace

class OutputFileTest : public QObject {
    Q_OBJECT
private slots:
    void output_data();
    void output();
    void fullDiskNamed();
};

void OutputFileTest::output_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("mode"); // the existing output's
    QTest::addColumn<bool>("leftOvers");
    for (const char *command : {"import", "merge"}) {
        QTest::addRow("%s, read-only output", command) << command << 0444 << false;
        QTest::addRow("%s, read-only output, left-overs", command) << command << 0444 << true;
        QTest::addRow("%s, private output", command) << command << 0600 << false;
        QTest::addRow("%s, group output, left-overs", command) << command << 0640 << true;
    }
}

void OutputFileTest::output()
{
    QFETCH(QString, command);
    QFETCH(int, mode);
    QFETCH(bool, leftOvers);
    test::TestEnvironment env;
    const QString out = env.dir() + QStringLiteral("out.mdb");
    const QByteArray old("the previous database");
    test::WriteBytes(out, old);
    fs::permissions(out.toStdString(), fs::perms(mode));
    // What a killed run leaves: the database being built, its journal, the
    // copy of a single file under way, and the lock of a process long gone.
    const QStringList stale{out + QStringLiteral(".part"), out + QStringLiteral(".part-journal"),
                            out + QStringLiteral(".part.part"), out + QStringLiteral(".part.lock")};
    if (leftOvers) {
        for (const QString &file : stale)
            test::WriteBytes(file, file == stale.last() ? QByteArray("2147483600\nquilvo-cli\n\n") : old);
    }
    QStringList args{command, QStringLiteral("-o"), out};
    if (command == QLatin1String("import")) {
        const QString log = env.dir() + QStringLiteral("a.log");
        test::WriteBytes(log, "10.0.0.1 - - [10/Oct/2000:13:55:36 +0900] \"GET /a.htm HTTP/1.0\" 200 10\r\n");
        args << log;
    } else {
        args << test::MakeLogFile(env.dir() + QStringLiteral("a.mdb"), 5)
             << test::MakeLogFile(env.dir() + QStringLiteral("b.mdb"), 3, 1);
    }
    const CliResult result = test::RunCli(args, &env);
    if (mode == 0444) {
        QCOMPARE(result.exitCode, 1);
        const QString err = QString::fromLocal8Bit(result.err);
        // The command line's own words, then the refusal the CSV output gives too.
        QVERIFY2(err.startsWith(QStringLiteral("quilvo-cli %1: access denied: %2: 読み取り専用のファイルです")
                                    .arg(command, out)),
                 qPrintable(err));
        QCOMPARE(test::ReadBytes(out), old);
    } else {
        QVERIFY2(result.exitCode == 0, result.err.constData());
        QVERIFY(test::ReadBytes(out).startsWith("SQLite format 3"));
    }
    QCOMPARE(ModeOf(out), mode);
    // A refused run writes nothing, so it leaves what it found.
    for (const QString &file : stale)
        QVERIFY2(QFile::exists(file) == (leftOvers && mode == 0444), qPrintable(file));
    QCOMPARE(QDir(env.path()).entryList({QStringLiteral("*.tmp*")}, QDir::Files), QStringList());
}

// A disk that fills while the rows are stored (a file-size cap here): the
// line where it happened, the cause in the command line's words, and no
// output nor temporary file.
void OutputFileTest::fullDiskNamed()
{
    test::TestEnvironment env;
    const QString out = env.dir() + QStringLiteral("out.mdb");
    const QString log = env.dir() + QStringLiteral("a.log");
    QByteArray lines;
    for (int i = 0; i < 20000; ++i)
        lines += "10.0.0.1 - - [10/Oct/2000:13:55:36 +0900] \"GET /page" + QByteArray::number(i) +
                 ".htm HTTP/1.0\" 200 10\r\n";
    test::WriteBytes(log, lines);
    const CliResult result =
        test::RunCli({QStringLiteral("import"), QStringLiteral("-o"), out, log}, &env, 256 * 1024);
    QCOMPARE(result.exitCode, 1);
    const QString err = QString::fromLocal8Bit(result.err);
    QVERIFY2(err.startsWith(log + QLatin1Char(':')), qPrintable(err));
    // SQLite tells a file-size cap as an input/output error, a full file system as a full disk.
    static const QRegularExpression named(
        QStringLiteral(":\\d+: (disk full|input/output error): cannot store the rows"));
    QVERIFY2(err.contains(named), qPrintable(err));
    QVERIFY(!QFile::exists(out));
    QCOMPARE(QDir(env.path()).entryList({QStringLiteral("out.mdb*")}, QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(OutputFileTest)
#include "OutputFileTest.moc"
