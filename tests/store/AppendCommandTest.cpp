// quilvo-cli import --append on a database file and on a server: each line of
// a log stored once however often the command runs, as the log grows, is
// rotated, truncated, rewritten or compressed; a run killed at any point
// leaves the rows and the ledger agreeing; --follow takes the lines a writer
// adds until it is interrupted.
#include "analyzer/store/ClickHouseClient.h"
#include "support/CliRunner.h"
#include "support/ClickHouseServer.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <sqlite3.h>
#include <zlib.h>

using namespace quilvo;
using quilvo::test::ClickHouseServer;

namespace {

// Line i of a log: every line its own URL, one second after the one before.
QByteArray Line(int i, const char *prefix = "p")
{
    return QStringLiteral("10.0.%1.%2 - - [01/Feb/2024:%3:%4:%5 +0000] \"GET /%6%7 HTTP/1.1\" 200 %8\n")
        .arg(i / 256 % 256)
        .arg(i % 256)
        .arg(i / 3600 % 24, 2, 10, QLatin1Char('0'))
        .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(prefix))
        .arg(i)
        .arg(i)
        .toLatin1();
}

QByteArray Lines(int first, int last, const char *prefix = "p")
{
    QByteArray out;
    for (int i = first; i <= last; ++i)
        out += Line(i, prefix);
    return out;
}

bool WriteFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteGzip(const QString &path, const QByteArray &bytes)
{
    gzFile out = gzopen(path.toLocal8Bit().constData(), "wb");
    if (!out)
        return false;
    const bool written = gzwrite(out, bytes.constData(), unsigned(bytes.size())) == int(bytes.size());
    return gzclose(out) == Z_OK && written;
}

} // namespace

class AppendCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void runsOfALog_data();
    void runsOfALog();
    void killedRunsKeepRowsAndLedgerTogether_data();
    void killedRunsKeepRowsAndLedgerTogether();
    void followTakesWhatAWriterAdds_data();
    void followTakesWhatAWriterAdds();
    void clusterIsRefused();
    void readOnlyFileIsRefused();
    void mergedStoreKnowsEveryLog_data();
    void mergedStoreKnowsEveryLog();
    void cronRunsOverARotatingLog_data();
    void cronRunsOverARotatingLog();
    void w3cLogGrowsUnderANewLayout_data();
    void w3cLogGrowsUnderANewLayout();

private:
    void addStoreRows(const char *name);
    // A store of its own for the running row: "file" or "server".
    QString newStore(const QString &kind);
    qint64 rowCount(const QString &store);
    // The lines the ledger says it took, over all its entries.
    qint64 ledgerLines(const QString &store);
    qint64 distinctUrls(const QString &store);
    // The rows of the ledger table: one a log content, however many runs took from it.
    qint64 ledgerRows(const QString &store);
    // True once the server runs no query but this one (within ten seconds); true without a server.
    bool serverIdle();
    test::CliResult append(const QString &store, const QString &log, const QStringList &more = {});
    // The arguments of an append of log to store, with more options.
    static QStringList AppendArguments(const QString &store, const QString &log, const QStringList &more = {});

    test::TestEnvironment env;
    std::unique_ptr<ClickHouseServer> server;
    std::unique_ptr<ClickHouseClient> client;
    int stores = 0;
};

void AppendCommandTest::initTestCase()
{
    if (ClickHouseServer::MissingReason().isEmpty()) {
        QString error;
        server = ClickHouseServer::Start(error);
        QVERIFY2(server, qPrintable(error));
        client = std::make_unique<ClickHouseClient>(server->endpoint());
    }
}

void AppendCommandTest::cleanupTestCase()
{
    client.reset();
    server.reset();
}

void AppendCommandTest::addStoreRows(const char *name)
{
    QTest::addColumn<QString>("store");
    QTest::newRow((QByteArray(name) + " file").constData()) << QStringLiteral("file");
    QTest::newRow((QByteArray(name) + " server").constData()) << QStringLiteral("server");
}

QString AppendCommandTest::newStore(const QString &kind)
{
    ++stores;
    if (kind == QLatin1String("file"))
        return env.dir() + QStringLiteral("store%1.mdb").arg(stores);
    if (!server)
        return {};
    client->execute("CREATE DATABASE s" + std::to_string(stores));
    return QStringLiteral("clickhouse://127.0.0.1:%1/s%2").arg(server->httpPort()).arg(stores);
}

namespace {

// The first column of sql's first row in the database file at path, as the next
// writer sees it: a connection that may write rolls back a killed run's journal.
qint64 FileNumber(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    qint64 value = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

} // namespace

qint64 AppendCommandTest::rowCount(const QString &store)
{
    if (!store.startsWith(QLatin1String("clickhouse:")))
        return FileNumber(store, "SELECT count(*) FROM WWW");
    return std::stoll(
        client->query("SELECT count() FROM " + store.section(QLatin1Char('/'), -1).toStdString() + ".WWW"));
}

qint64 AppendCommandTest::distinctUrls(const QString &store)
{
    if (!store.startsWith(QLatin1String("clickhouse:")))
        return FileNumber(store, "SELECT count(DISTINCT 対象URL) FROM WWW");
    return std::stoll(client->query("SELECT uniqExact(`対象URL`) FROM " +
                                    store.section(QLatin1Char('/'), -1).toStdString() + ".WWW"));
}

qint64 AppendCommandTest::ledgerRows(const QString &store)
{
    if (!store.startsWith(QLatin1String("clickhouse:")))
        return FileNumber(store, "SELECT count(*) FROM QuilvoImports");
    return std::stoll(
        client->query("SELECT count() FROM " + store.section(QLatin1Char('/'), -1).toStdString() + ".QuilvoImports"));
}

bool AppendCommandTest::serverIdle()
{
    QElapsedTimer waited;
    waited.start();
    while (client && waited.elapsed() < 10'000) {
        if (client->query("SELECT count() FROM system.processes WHERE query NOT LIKE '%system.processes%'") == "0\n")
            return true;
        QThread::msleep(10);
    }
    return !client;
}

qint64 AppendCommandTest::ledgerLines(const QString &store)
{
    if (!store.startsWith(QLatin1String("clickhouse:")))
        return FileNumber(store, "SELECT coalesce(sum(lines_taken), 0) FROM QuilvoImports");
    // Every run adds its entries: the newest of each content counts.
    return std::stoll(client->query("SELECT sum(lines) FROM (SELECT argMax(lines_taken, taken_at) AS lines FROM " +
                                    store.section(QLatin1Char('/'), -1).toStdString() + ".QuilvoImports GROUP BY id)"));
}

QStringList AppendCommandTest::AppendArguments(const QString &store, const QString &log, const QStringList &more)
{
    return QStringList{QStringLiteral("import"),      QStringLiteral("--append"), QStringLiteral("-o"), store,
                       QStringLiteral("--line-ends"), QStringLiteral("lf")} +
           more + QStringList{log};
}

test::CliResult AppendCommandTest::append(const QString &store, const QString &log, const QStringList &more)
{
    return test::RunCli(AppendArguments(store, log, more), &env);
}

// Steps, run in order on one log (LOG, LOG.gz):
//   "w A B"  write lines A..B as the log      "a A B"  add lines A..B to it
//   "x A B"  write lines A..B of other URLs    "h"  add half of line 9000   "c"  complete it
//   "z"      write LOG.gz, the log compressed  "t N"  cut the log to its first N lines
//   "r FILE ROWS TEXT"  run on LOG or LOG.gz: the store then holds ROWS rows and the output says TEXT
void AppendCommandTest::runsOfALog_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QStringList>("steps");
    const QString first = QStringLiteral("r LOG 10 10 new line(s) (a log not read before)");
    const QList<std::pair<const char *, QStringList>> cases{
        {"unchanged", {"w 0 9", first, "r LOG 10 skipped, already read and unchanged"}},
        {"grown", {"w 0 9", first, "a 10 16", "r LOG 17 7 new line(s)", "r LOG 17 skipped"}},
        {"rotated", {"w 0 9", first, "x 0 4", "r LOG 15 5 new line(s), read anew: its first lines differ"}},
        {"rotated, the new log longer",
         {"w 0 9", first, "x 0 19", "r LOG 30 20 new line(s), read anew: its first lines differ"}},
        {"truncated and rewritten",
         {"w 0 99", "r LOG 100 100 new line(s)", "t 70", "a 200 201",
          "r LOG 172 72 new line(s), read anew: it is shorter than"}},
        {"last line rewritten",
         {"w 0 98", "a 300 300", "r LOG 100 100 new line(s)", "w 0 98", "a 301 303",
          "r LOG 202 102 new line(s), read anew: the last line read before is no longer where it was"}},
        {"half last line", {"w 0 9", "h", first, "r LOG 10 no new complete line", "c", "r LOG 11 1 new line(s)"}},
        {"gzip copy of a log read", {"w 0 9", first, "z", "r LOG.gz 10 skipped, already read as"}},
        {"gzip copy that has grown",
         {"w 0 9", "h", first, "c", "a 10 11", "z", "r LOG.gz 13 3 new line(s) after the lines read as",
          "r LOG 13 skipped, already read as"}},
        {"gzip log first, then the plain one",
         {"w 0 9", "z", "r LOG.gz 10 10 new line(s)", "r LOG 10 skipped, already read as"}},
    };
    for (const auto &[name, steps] : cases) {
        QTest::newRow((QByteArray(name) + ", file").constData()) << QStringLiteral("file") << steps;
        QTest::newRow((QByteArray(name) + ", server").constData()) << QStringLiteral("server") << steps;
    }
}

void AppendCommandTest::runsOfALog()
{
    QFETCH(QString, store);
    QFETCH(QStringList, steps);
    const QString target = newStore(store);
    if (target.isEmpty())
        QSKIP(qPrintable(ClickHouseServer::MissingReason()));
    const QString log = env.dir() + QStringLiteral("access%1.log").arg(stores);
    const QByteArray half = Line(9000);
    for (const QString &step : steps) {
        const QStringList word = step.split(QLatin1Char(' '));
        const auto number = [&](int i) { return word.value(i).toInt(); };
        if (word[0] == QLatin1String("w"))
            QVERIFY(WriteFile(log, Lines(number(1), number(2))));
        else if (word[0] == QLatin1String("x"))
            QVERIFY(WriteFile(log, Lines(number(1), number(2), "other")));
        else if (word[0] == QLatin1String("a"))
            QVERIFY(WriteFile(log, Lines(number(1), number(2)), QIODevice::Append));
        else if (word[0] == QLatin1String("h"))
            QVERIFY(WriteFile(log, half.left(20), QIODevice::Append));
        else if (word[0] == QLatin1String("c"))
            QVERIFY(WriteFile(log, half.mid(20), QIODevice::Append));
        else if (word[0] == QLatin1String("z"))
            QVERIFY(WriteGzip(log + QStringLiteral(".gz"), ReadFile(log)));
        else if (word[0] == QLatin1String("t"))
            QVERIFY(WriteFile(log, Lines(0, number(1) - 1)));
        else {
            const QString file = word[1] == QLatin1String("LOG.gz") ? log + QStringLiteral(".gz") : log;
            const test::CliResult run = append(target, file);
            QVERIFY2(run.exitCode == 0, run.err.constData());
            const QString said = word.mid(3).join(QLatin1Char(' '));
            QVERIFY2(QString::fromLocal8Bit(run.out).contains(file + QStringLiteral(": ") + said),
                     qPrintable(step + QStringLiteral(" -> ") + QString::fromLocal8Bit(run.out)));
            QCOMPARE(rowCount(target), qint64(number(2)));
        }
    }
}

void AppendCommandTest::killedRunsKeepRowsAndLedgerTogether_data()
{
    addStoreRows("killed");
}

// Fifty runs, each killed (SIGKILL) at a random point while the log grows:
// after each, the rows are exactly the first lines of the log, as many as
// the ledger says were taken; a last run, not killed, takes every line.
void AppendCommandTest::killedRunsKeepRowsAndLedgerTogether()
{
    QFETCH(QString, store);
    const QString target = newStore(store);
    if (target.isEmpty())
        QSKIP(qPrintable(ClickHouseServer::MissingReason()));
    const QString log = env.dir() + QStringLiteral("killed%1.log").arg(stores);
    QVERIFY(WriteFile(log, {}));
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int lines = 0;
    int killedInside = 0;
    int advanced = 0;     // runs whose rows were in before they ended or were killed
    int killedBefore = 0; // runs killed before their rows were in
    // One run not killed shows how long a run takes here: the kills fall within that time.
    QVERIFY(WriteFile(log, Lines(0, 399)));
    lines = 400;
    QElapsedTimer timed;
    timed.start();
    const test::CliResult first = append(target, log);
    QVERIFY2(first.exitCode == 0, first.err.constData());
    const int runMs = int(timed.elapsed());
    qint64 before = rowCount(target);
    for (int run = 0; run < 50; ++run) {
        QVERIFY(WriteFile(log, Lines(lines, lines + 399), QIODevice::Append));
        lines += 400;
        QProcess cli;
        test::StartCli(cli, AppendArguments(target, log), &env);
        QVERIFY(cli.waitForStarted());
        QThread::msleep(random.bounded(runMs * 3 + 1));
        // Not finished yet (the state alone is not updated until the process is asked).
        const bool killed = !cli.waitForFinished(0);
        if (killed) {
            ::kill(pid_t(cli.processId()), SIGKILL);
            ++killedInside;
        }
        QVERIFY(cli.state() == QProcess::NotRunning || cli.waitForFinished(30'000));
        // A statement the killed run had sent is finished by the server: the state is read after it.
        QVERIFY(serverIdle());
        const qint64 rows = rowCount(target);
        QCOMPARE(rows, ledgerLines(target));
        QCOMPARE(distinctUrls(target), rows);
        advanced += rows > before ? 1 : 0;
        killedBefore += killed && rows == before ? 1 : 0;
        before = rows;
    }
    const test::CliResult last = append(target, log);
    QVERIFY2(last.exitCode == 0, last.err.constData());
    QCOMPARE(rowCount(target), qint64(lines));
    QCOMPARE(distinctUrls(target), qint64(lines));
    QCOMPARE(ledgerRows(target), qint64(1));
    qInfo("seed %u, a run %d ms: %d of 50 runs killed while they ran, %d of them before their rows were in; "
          "%d runs added rows",
          seed, runMs, killedInside, killedBefore, advanced);
    QVERIFY2(killedInside > 0, "no run was killed: the delays were too long for this machine");
    QVERIFY2(advanced > 0, "every run was killed before it added rows: the delays were too short");
}

void AppendCommandTest::followTakesWhatAWriterAdds_data()
{
    addStoreRows("follow");
}

void AppendCommandTest::followTakesWhatAWriterAdds()
{
    QFETCH(QString, store);
    const QString target = newStore(store);
    if (target.isEmpty())
        QSKIP(qPrintable(ClickHouseServer::MissingReason()));
    const QString log = env.dir() + QStringLiteral("followed%1.log").arg(stores);
    QVERIFY(WriteFile(log, Lines(0, 99)));
    QProcess cli;
    test::StartCli(cli, AppendArguments(target, log, {QStringLiteral("--follow")}), &env);
    QVERIFY(cli.waitForStarted());
    // A writer for about three seconds, a line at a time, some lines left half written for a moment.
    int lines = 100;
    for (int step = 0; step < 30; ++step) {
        const QByteArray line = Line(lines++);
        QVERIFY(WriteFile(log, line.left(15), QIODevice::Append));
        QThread::msleep(50);
        QVERIFY(WriteFile(log, line.mid(15) + Lines(lines, lines + 8), QIODevice::Append));
        lines += 9;
        QThread::msleep(50);
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15'000 && (!QFile::exists(target) || rowCount(target) < lines) && !target.isEmpty())
        QThread::msleep(100);
    QCOMPARE(cli.state(), QProcess::Running);
    ::kill(pid_t(cli.processId()), SIGINT);
    QVERIFY(cli.waitForFinished(10'000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(rowCount(target), qint64(lines));
    QCOMPARE(distinctUrls(target), qint64(lines));
    QVERIFY2(cli.readAllStandardOutput().contains(" new line(s)"), "no batch was reported");
}

void AppendCommandTest::clusterIsRefused()
{
    const QString log = env.dir() + QStringLiteral("cluster.log");
    QVERIFY(WriteFile(log, Lines(0, 1)));
    if (!server)
        QSKIP(qPrintable(ClickHouseServer::MissingReason()));
    const test::CliResult run = append(QStringLiteral("clickhouse://127.0.0.1:%1/default?cluster=%2")
                                           .arg(server->httpPort())
                                           .arg(QLatin1String(ClickHouseServer::kCluster)),
                                       log);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("appending to the cluster"), run.err.constData());
}

// A database file marked read-only is left as it is, also by root, whom the mode does not stop.
void AppendCommandTest::readOnlyFileIsRefused()
{
    const QString log = env.dir() + QStringLiteral("kept.log");
    const QString store = env.dir() + QStringLiteral("kept store.mdb");
    QVERIFY(WriteFile(log, Lines(0, 3)));
    QCOMPARE(append(store, log).exitCode, 0);
    QVERIFY(WriteFile(log, Lines(4, 5), QIODevice::Append));
    QFile file(store);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const test::CliResult run = append(store, log);
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::WriteOwner));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("access denied"), run.err.constData());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(rowCount(store), qint64(4));
}

// Stores merged keep both ledgers, whichever way the merge goes: the logs of either are not taken again.
void AppendCommandTest::mergedStoreKnowsEveryLog_data()
{
    QTest::addColumn<QString>("firstStore");
    QTest::addColumn<QString>("secondStore");
    QTest::addColumn<QString>("output");
    QTest::newRow("files into a file") << QStringLiteral("file") << QStringLiteral("file") << QStringLiteral("file");
    QTest::newRow("files into a server") << QStringLiteral("file") << QStringLiteral("file")
                                         << QStringLiteral("server");
    QTest::newRow("a file and a server into a file")
        << QStringLiteral("file") << QStringLiteral("server") << QStringLiteral("file");
}

void AppendCommandTest::mergedStoreKnowsEveryLog()
{
    QFETCH(QString, firstStore);
    QFETCH(QString, secondStore);
    QFETCH(QString, output);
    const QString a = newStore(firstStore);
    const QString b = newStore(secondStore);
    const QString merged = newStore(output);
    if (a.isEmpty() || b.isEmpty() || merged.isEmpty())
        QSKIP(qPrintable(ClickHouseServer::MissingReason()));
    const QString first = env.dir() + QStringLiteral("first%1.log").arg(stores);
    const QString second = env.dir() + QStringLiteral("second%1.log").arg(stores);
    QVERIFY(WriteFile(first, Lines(0, 9)));
    QVERIFY(WriteFile(second, Lines(0, 4, "second")));
    QCOMPARE(append(a, first).exitCode, 0);
    QCOMPARE(append(b, second).exitCode, 0);
    const test::CliResult merge = test::RunCli({QStringLiteral("merge"), QStringLiteral("-o"), merged, a, b}, &env);
    QVERIFY2(merge.exitCode == 0, merge.err.constData());
    QCOMPARE(ledgerRows(merged), qint64(2));
    QVERIFY(WriteFile(second, Lines(5, 6, "second"), QIODevice::Append));
    const test::CliResult again = append(merged, second, {first});
    QVERIFY2(again.exitCode == 0, again.err.constData());
    QVERIFY2(again.out.contains(QFileInfo(first).fileName().toUtf8() + ": skipped, already read and unchanged"),
             again.out.constData());
    QVERIFY2(again.out.contains(QFileInfo(second).fileName().toUtf8() + ": 2 new line(s)"), again.out.constData());
    QCOMPARE(rowCount(merged), qint64(17));
    QCOMPARE(ledgerLines(merged), qint64(17));
}

void AppendCommandTest::cronRunsOverARotatingLog_data()
{
    addStoreRows("cron");
}

// A cron line over access.log* while a writer adds lines and a log rotation
// renames the log to access.log.1 and compresses the one before to
// access.log.2.gz (delaycompress): every line is stored once.
void AppendCommandTest::cronRunsOverARotatingLog()
{
    QFETCH(QString, store);
    const QString target = newStore(store);
    if (target.isEmpty())
        QSKIP(qPrintable(ClickHouseServer::MissingReason()));
    const QString folder = env.dir() + QStringLiteral("cron%1/").arg(stores);
    QVERIFY(QDir().mkpath(folder));
    const QString log = folder + QStringLiteral("access.log");
    QRandomGenerator random(7);
    int lines = 0;
    for (int run = 0; run < 24; ++run) {
        const int added = int(random.bounded(60));
        QVERIFY(WriteFile(log, Lines(lines, lines + added - 1), QIODevice::Append));
        lines += added;
        if (run % 5 == 4) {
            if (QFile::exists(log + QStringLiteral(".1"))) {
                QVERIFY(WriteGzip(log + QStringLiteral(".2.gz"), ReadFile(log + QStringLiteral(".1"))));
                QVERIFY(QFile::remove(log + QStringLiteral(".1")));
            }
            QVERIFY(QFile::rename(log, log + QStringLiteral(".1")));
            QVERIFY(WriteFile(log, Lines(lines, lines + 2)));
            lines += 3;
        }
        QStringList logs;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("access.log*")}, QDir::Files))
            logs.append(folder + name);
        const test::CliResult cron = test::RunCli(AppendArguments(target, logs.takeFirst(), logs), &env);
        QVERIFY2(cron.exitCode == 0, cron.err.constData());
        QCOMPARE(rowCount(target), qint64(lines));
    }
    QCOMPARE(distinctUrls(target), qint64(lines));
}

void AppendCommandTest::w3cLogGrowsUnderANewLayout_data()
{
    addStoreRows("w3c");
}

// A W3C log's new lines are read by the #Fields above them, also where those
// lie before what was taken, and by a new #Fields that comes with them.
void AppendCommandTest::w3cLogGrowsUnderANewLayout()
{
    QFETCH(QString, store);
    const QString target = newStore(store);
    if (target.isEmpty())
        QSKIP(qPrintable(ClickHouseServer::MissingReason()));
    const QString log = env.dir() + QStringLiteral("w3c%1.log").arg(stores);
    QVERIFY(WriteFile(log, "#Software: IIS\n#Fields: date time c-ip cs-uri-stem sc-status sc-bytes\n"
                           "2024-02-01 00:00:01 10.0.0.1 /a 200 1\n2024-02-01 00:00:02 10.0.0.2 /b 200 2\n"));
    QCOMPARE(append(target, log).exitCode, 0);
    QVERIFY(WriteFile(log,
                      "2024-02-01 00:00:03 10.0.0.3 /c 200 3\n#Fields: time date cs-uri-stem c-ip sc-status sc-bytes\n"
                      "00:00:04 2024-02-01 /d 10.0.0.4 404 4\n",
                      QIODevice::Append));
    const test::CliResult grown = append(target, log);
    QVERIFY2(grown.exitCode == 0, grown.err.constData());
    QVERIFY2(grown.out.contains(": 3 new line(s)"), grown.out.constData());
    QCOMPARE(rowCount(target), qint64(4));
    QCOMPARE(distinctUrls(target), qint64(4));
}

QTEST_GUILESS_MAIN(AppendCommandTest)
#include "AppendCommandTest.moc"
