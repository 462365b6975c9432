// SIGKILL in the middle of a save's copy: the target is the old file or the
// complete new one, and what is left behind is never taken for data. The
// analyzer cannot be made to save from outside, so the save's copy runs in a
// helper process; the analyzer itself is killed while its merge copies the
// first file with the same copy, and then started again.
#include "DbFilesFixture.h"
#include "common/UserWorkDir.h"
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <csignal>

using namespace quilvo;
using namespace quilvo::test;

namespace {

constexpr int kPadBytes = 96 * 1024 * 1024;

// A saved database of rows made large by a second table, so that copying it
// takes long enough to be killed midway.
QString LargeSavedDb(DbFilesFixture &f, const QString &name, const QList<int> &minutes)
{
    const QString path = f.SavedDb(name, minutes);
    sqlite3 *db = nullptr;
    const QByteArray sql = QByteArray("CREATE TABLE pad (b BLOB); INSERT INTO pad VALUES (zeroblob(") +
                           QByteArray::number(kPadBytes) + "));";
    const bool padded = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!padded)
        qFatal("cannot pad the database");
    return path;
}

// Waits until path exists with some bytes in it (or the process ends), then
// kills the process. True when the file was seen before the process ended.
bool KillOnceWritten(QProcess &process, const QString &path)
{
    const QDeadlineTimer deadline(60000);
    bool seen = false;
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        if (QFileInfo(path).size() > 0) {
            seen = true;
            break;
        }
        QThread::usleep(200);
    }
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished(10000);
    return seen;
}

QProcessEnvironment ChildEnvironment(const DbFilesFixture &f)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"TMP", "TMPDIR"})
        environment.insert(QLatin1String(name), f.state.TempDir);
    environment.insert(QStringLiteral("HOME"), f.env.dir());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), f.env.dir() + QStringLiteral("config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

} // namespace

class KilledSaveTest : public QObject {
    Q_OBJECT
private slots:
    void killedCopyLeavesOldOrComplete();
    void analyzerKilledDuringMergeStartsAgain();
};

void KilledSaveTest::killedCopyLeavesOldOrComplete()
{
    DbFilesFixture f;
    const QString source = LargeSavedDb(f, QStringLiteral("large.mdb"), {1, 2});
    const QString target = f.PlainFile(QStringLiteral("target.mdb"), "the old file");
    const QString part = target + QStringLiteral(".part");
    const QByteArray sourceBytes = Bytes(source);
    QProcess helper;
    helper.start(QStringLiteral(QUILVO_SAVE_HELPER), {source, target});
    QVERIFY(helper.waitForStarted());
    QVERIFY2(KillOnceWritten(helper, part), "the copy ended before its temporary file was seen");

    const QByteArray after = Bytes(target);
    QVERIFY2(after == "the old file" || after == sourceBytes, "the target is half-written");
    QCOMPARE(Query(source, "SELECT count(*) FROM WWW"), QStringList{"2"});

    // The next copy replaces what the killed one left.
    QCOMPARE(QProcess::execute(QStringLiteral(QUILVO_SAVE_HELPER), {source, target}), 0);
    QCOMPARE(Bytes(target), sourceBytes);
    QVERIFY(!QFile::exists(part));
}

void KilledSaveTest::analyzerKilledDuringMergeStartsAgain()
{
    DbFilesFixture f;
    const QStringList files{LargeSavedDb(f, QStringLiteral("large.mdb"), {1, 2}),
                            f.SavedDb(QStringLiteral("small.mdb"), {3})};
    // The analyzer keeps its working files in the user's own folder inside TMP.
    const QString workDir = platform::UserWorkDirIn(f.state.TempDir);
    const QString working = workDir + QLatin1String(kWorkingDbName);
    const QString merging = workDir + QLatin1String(kMergingDbName);
    QProcess first;
    first.setProcessEnvironment(ChildEnvironment(f));
    first.start(QStringLiteral(QUILVO_ANALYZER), files);
    QVERIFY(first.waitForStarted());
    // Killed while the first file is copied into the merge's own file.
    QVERIFY2(KillOnceWritten(first, merging), first.readAllStandardError().constData());
    // The merge is built beside the working file, which it replaces only when complete.
    QVERIFY2(!QFile::exists(working), "a killed merge replaced the working file");

    // The next start gets past the single-instance lock of the killed one and
    // merges anew: exactly the rows of both files, indexed.
    QProcess second;
    second.setProcessEnvironment(ChildEnvironment(f));
    second.start(QStringLiteral(QUILVO_ANALYZER), files);
    QVERIFY(second.waitForStarted());
    const auto merged = [&working] {
        return StoredUrls(working) == QStringList({"/p1.htm", "/p2.htm", "/p3.htm"}) &&
               Query(working, "SELECT count(*) FROM sqlite_master WHERE type = 'index'") == QStringList{"3"};
    };
    QTRY_VERIFY_WITH_TIMEOUT(merged(), 60000);
    QVERIFY(!QFile::exists(merging + QStringLiteral(".part"))); // the killed run's went first
    QCOMPARE(second.state(), QProcess::Running);
    second.kill();
    second.waitForFinished(10000);
}

QTEST_MAIN(KilledSaveTest)
#include "tst_KilledSave.moc"
