// quilvo-cli merge from outside: the output's rows are the inputs' rows (by
// quilvo-cli dump), refusals on stderr, failures that leave no output, and a
// merge killed midway that leaves the old output and lets the next run work.
#include "../logdb/LogFixture.h"
#include "support/CliRunner.h"
#include "support/DatabaseQuery.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

using namespace quilvo;
using quilvo::test::CliResult;

namespace {

QByteArray Dump(const QString &path, const test::TestEnvironment &env)
{
    const CliResult dump = test::RunCli({QStringLiteral("dump"), path}, &env);
    if (dump.exitCode != 0)
        qFatal("dump failed: %s", dump.err.constData());
    return dump.out;
}

// Files the output's temporary names left behind.
QStringList Leftovers(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.tmp*"), QStringLiteral("*.part*")}, QDir::Files);
}

const QString notAnalyzer = QStringLiteral("上記ﾌｧｲﾙはQuilvo用のmdbﾌｧｲﾙではありません。");
const QString standardFormat =
    QStringLiteral("上記ﾌｧｲﾙはｽﾀﾝﾀﾞｰﾄﾞ型式のmdbﾌｧｲﾙです。ｽﾀﾝﾀﾞｰﾄﾞ型式用のQuilvo.exeをご使用下さい。");

} // namespace

class MergeCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mergeEqualsInputs();
    void singleFileIsCopied();
    void singleWriteAheadLogFile();
    void refused_data();
    void refused();
    void damagedInput();
    void failures_data();
    void failures();
    void killedMidway();

private:
    test::TestEnvironment env;
    QString a, b, standard, other;
};

void MergeCommandTest::initTestCase()
{
    a = test::MakeLogFile(env.dir() + QStringLiteral("a.mdb"), 300, 1, 0);
    b = test::MakeLogFile(env.dir() + QStringLiteral("b.mdb"), 200, 2, 31);
    standard = test::MakeSqliteFile(env.dir() + QStringLiteral("std.mdb"), "CREATE TABLE WWW(a,b,c,d,e,f,g,h,i,j,k,l,m,n);");
    other = test::MakeSqliteFile(env.dir() + QStringLiteral("other.mdb"), "CREATE TABLE logs(a);");
}

// The rows of the output are the rows of the inputs in order (a file twice:
// twice), with the period and count printed as the import prints them.
void MergeCommandTest::mergeEqualsInputs()
{
    const QString dir = env.dir() + QStringLiteral("it's here/");
    QVERIFY(QDir().mkpath(dir));
    const QString out = dir + QStringLiteral("out.mdb");
    const CliResult merge = test::RunCli({QStringLiteral("merge"), QStringLiteral("-o"), out, a, b, a}, &env);
    QCOMPARE(merge.exitCode, 0);
    QCOMPARE(QString::fromUtf8(merge.out), QStringLiteral("【2024.01.01～2024.02.01】総ﾚｺｰﾄﾞ数 800件\n"));
    QCOMPARE(merge.err, QByteArray());
    QCOMPARE(Dump(out, env), Dump(a, env) + Dump(b, env) + Dump(a, env));
    QCOMPARE(test::Query(out, "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index'"), QStringList{"3"});
    QCOMPARE(Leftovers(dir), QStringList());
}

void MergeCommandTest::singleFileIsCopied()
{
    const QString out = env.dir() + QStringLiteral("single.mdb");
    const CliResult merge = test::RunCli({QStringLiteral("merge"), QStringLiteral("--output=") + out, b}, &env);
    QCOMPARE(merge.exitCode, 0);
    QCOMPARE(QString::fromUtf8(merge.out), QStringLiteral("【2024.02.01】総ﾚｺｰﾄﾞ数 200件\n"));
    // A copy through SQLite: the same schema (indexes included) and rows.
    const char *schema = "SELECT type || ' ' || name || ' ' || sql FROM sqlite_schema ORDER BY name";
    QCOMPARE(test::Query(out, schema), test::Query(b, schema));
    QCOMPARE(Dump(out, env), Dump(b, env));
    QCOMPARE(test::Query(out, "PRAGMA journal_mode"), QStringList{"delete"});
}

// A single file in write-ahead-log mode whose last rows are still only in its
// log (its writer keeps it open): the copy has them.
void MergeCommandTest::singleWriteAheadLogFile()
{
    const QString walFile = test::MakeLogFile(env.dir() + QStringLiteral("wal.mdb"), 100, 3);
    sqlite3 *writer = test::DoubleRowsInWriteAheadLog(walFile);
    QVERIFY(writer);
    const QString out = env.dir() + QStringLiteral("wal-out.mdb");
    const CliResult merge = test::RunCli({QStringLiteral("merge"), QStringLiteral("-o"), out, walFile}, &env);
    QCOMPARE(merge.exitCode, 0);
    QCOMPARE(test::Query(out, "SELECT COUNT(*) FROM WWW"), QStringList{"200"});
    QCOMPARE(Dump(out, env), Dump(walFile, env));
    sqlite3_close(writer);
}

// Refused files: reported with the analyzer's texts and skipped, or with --strict
// the merge stops (exit 2) and the old output stays. A single refused file
// writes nothing.
void MergeCommandTest::refused_data()
{
    QTest::addColumn<bool>("strict");
    QTest::addColumn<bool>("single");
    QTest::newRow("skipped") << false << false;
    QTest::newRow("strict") << true << false;
    QTest::newRow("single file") << false << true;
}

void MergeCommandTest::refused()
{
    QFETCH(bool, strict);
    QFETCH(bool, single);
    const QString out = env.dir() + QStringLiteral("refused.mdb");
    test::WriteBytes(out, "old output");
    QStringList args{QStringLiteral("merge"), QStringLiteral("-o"), out};
    if (strict)
        args.append(QStringLiteral("--strict"));
    args += single ? QStringList{standard} : QStringList{a, standard, other, b};
    const CliResult merge = test::RunCli(args, &env);
    const QString err = QString::fromLocal8Bit(merge.err);
    QVERIFY2(err.contains(QStringLiteral("読込不可: ") + standard + QLatin1Char('\n') + standardFormat), qPrintable(err));
    if (single) {
        QCOMPARE(merge.exitCode, 1);
        QCOMPARE(test::ReadBytes(out), QByteArray("old output"));
    } else if (strict) {
        QCOMPARE(merge.exitCode, 2);
        QVERIFY(!err.contains(other));
        QCOMPARE(test::ReadBytes(out), QByteArray("old output"));
    } else {
        QCOMPARE(merge.exitCode, 0);
        QVERIFY2(err.contains(QStringLiteral("読込ｴﾗｰ: ") + other + QLatin1Char('\n') + notAnalyzer), qPrintable(err));
        QVERIFY(err.contains(QStringLiteral("skipped 2")));
        QCOMPARE(Dump(out, env), Dump(a, env) + Dump(b, env));
    }
    QCOMPARE(Leftovers(env.path()), QStringList());
}

// A file that is not a database: the cause in the command line's words, then
// the technical text, on stderr; skipped among several.
void MergeCommandTest::damagedInput()
{
    const QString text = env.dir() + QStringLiteral("text.mdb");
    test::WriteBytes(text, QByteArray("not a database\n").repeated(500));
    const QString out = env.dir() + QStringLiteral("damaged-out.mdb");
    const CliResult merge = test::RunCli({QStringLiteral("merge"), QStringLiteral("-o"), out, text, a}, &env);
    QCOMPARE(merge.exitCode, 0);
    const QString err = QString::fromLocal8Bit(merge.err);
    QVERIFY2(err.startsWith(text + QStringLiteral(": not a database file of quilvo: cannot read the tables of ")),
             qPrintable(err));
    QCOMPARE(Dump(out, env), Dump(a, env));
}

void MergeCommandTest::failures_data()
{
    QTest::addColumn<QStringList>("args"); // OUT stands for the output
    QTest::addColumn<int>("status");
    QTest::newRow("no output") << QStringList{"A"} << 2;
    QTest::newRow("no input") << QStringList{"-o", "OUT"} << 2;
    QTest::newRow("unknown option") << QStringList{"-o", "OUT", "--fast", "A"} << 2;
    QTest::newRow("missing input") << QStringList{"-o", "OUT", "A", "nosuch.mdb"} << 1;
    QTest::newRow("nothing merged") << QStringList{"-o", "OUT", "STD", "OTHER"} << 1;
    QTest::newRow("output directory gone") << QStringList{"-o", "gone/out.mdb", "A", "A"} << 1;
}

void MergeCommandTest::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    const QString out = env.dir() + QStringLiteral("failed.mdb");
    QFile::remove(out);
    for (QString &arg : args) {
        if (arg == QLatin1String("OUT"))
            arg = out;
        else if (arg == QLatin1String("A"))
            arg = a;
        else if (arg == QLatin1String("STD"))
            arg = standard;
        else if (arg == QLatin1String("OTHER"))
            arg = other;
        else if (!arg.startsWith(QLatin1Char('-')))
            arg = env.dir() + arg;
    }
    args.prepend(QStringLiteral("merge"));
    const CliResult merge = test::RunCli(args, &env);
    QCOMPARE(merge.exitCode, status);
    QVERIFY(merge.err.startsWith("quilvo-cli merge: ") || merge.err.contains("\nquilvo-cli merge: "));
    QVERIFY(!QFile::exists(out));
    QCOMPARE(Leftovers(env.path()), QStringList());
}

// SIGKILL while the merge writes: the output is still the old file, the
// temporary file is never taken for data, and the next run makes the whole
// output.
void MergeCommandTest::killedMidway()
{
    const QString dir = env.dir() + QStringLiteral("kill/");
    QVERIFY(QDir().mkpath(dir));
    const QString big1 = test::MakeLogFile(dir + QStringLiteral("big1.mdb"), 400000, 7);
    const QString big2 = test::MakeLogFile(dir + QStringLiteral("big2.mdb"), 400000, 8, 5);
    const QString out = dir + QStringLiteral("out.mdb");
    const QByteArray old = test::ReadBytes(a);
    test::WriteBytes(out, old);

    QProcess process;
    process.start(QStringLiteral(QUILVO_CLI), {QStringLiteral("merge"), QStringLiteral("-o"), out, big1, big2, big1});
    QVERIFY(process.waitForStarted());
    // Midway: the copy of the first file has begun.
    QElapsedTimer timer;
    timer.start();
    bool writing = false;
    while (!writing && timer.elapsed() < 30000 && process.state() == QProcess::Running) {
        for (const QFileInfo &file : QDir(dir).entryInfoList({QStringLiteral("out.mdb.*")}, QDir::Files))
            writing = writing || file.size() > 1024 * 1024;
        if (!writing)
            QThread::msleep(2);
    }
    QVERIFY2(writing && process.state() == QProcess::Running, "the merge was not caught midway");
    process.kill();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(test::ReadBytes(out), old);

    const CliResult rerun = test::RunCli({QStringLiteral("merge"), QStringLiteral("-o"), out, big1, big2}, &env);
    QCOMPARE(rerun.exitCode, 0);
    QVERIFY2(rerun.out.endsWith(QStringLiteral("総ﾚｺｰﾄﾞ数 800,000件\n").toUtf8()), rerun.out.constData());
    QCOMPARE(test::Query(out, "SELECT COUNT(*) FROM WWW"), QStringList{"800000"});
    QCOMPARE(test::Query(out, "PRAGMA integrity_check"), QStringList{"ok"});
    QCOMPARE(Leftovers(dir), QStringList()); // the killed run's temporary files too
}

QTEST_GUILESS_MAIN(MergeCommandTest)
#include "MergeCommandTest.moc"
