/*
 * Checks the choice of temporary directory, program names, UTC offset texts, the single-instance
 * lock and the user's private working folder. Tests that depend on environment variables change
 * them through ScopedEnv, so a change ends with its block and does not reach the next test. Tests
 * that need files build them in their own subfolders of m_env, which keeps rows from meeting each
 * other's leftovers. The working folder tests first set up what UserWorkDirIn will find, then call
 * it and read the result back with StatusOf.
 */
#include "common/ErrorReport.h"
#include "common/Platform.h"
#include "common/SingleInstance.h"
#include "common/UserWorkDir.h"
#include "common/UtcOffset.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace quilvo;
using namespace quilvo::platform;

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
public:
    // The old state is read in the initializer list, before the body changes the variable. A null
    // value removes the variable, while an empty but non-null one sets it to an empty text.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Objects in one block are undone in reverse order of their creation, each putting back what
    // it found.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char *m_name;
    // Tells a variable that was unset from one that was set but empty, since qgetenv gives empty
    // bytes for both.
    bool m_had;
    QByteArray m_old;
};

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void tempDirFrom_data();
    void tempDirFrom();
    void tempDirReadsTmpThenTemp();
    void appDirEndsWithSeparator();
    void linuxNames();
    void startDetachedOfMissingProgramFails();
    void utcOffsetTextFromBias_data();
    void utcOffsetTextFromBias();
    void setUtcOffsetUsesStandardTime_data();
    void setUtcOffsetUsesStandardTime();
    void singleInstance();
    void staleLockDoesNotBlock();
    void userWorkDirIsPrivate_data();
    void userWorkDirIsPrivate();
    void userWorkDirRefusesWhatIsNotOurs_data();
    void userWorkDirRefusesWhatIsNotOurs();

private:
    quilvo::test::TestEnvironment m_env;
};

void TestPlatform::tempDirFrom_data()
{
    QTest::addColumn<QString>("tmp");
    QTest::addColumn<QString>("temp");
    QTest::addColumn<QString>("systemTemp");
    QTest::addColumn<QString>("appDir");
    QTest::addColumn<QString>("result");
    // The first non-empty value wins, in the order TMP, TEMP, system directory, program directory.
    QTest::newRow("TMP first") << "/t"
                               << "/u"
                               << "/tmp"
                               << "/opt/q/"
                               << "/t/";
    // A separator is added only when missing, so "/t" and "/t/" both give "/t/".
    QTest::newRow("TMP with separator") << "/t/"
                                        << ""
                                        << "/tmp"
                                        << "/opt/q/"
                                        << "/t/";
    QTest::newRow("TEMP when TMP empty") << ""
                                         << "/u"
                                         << "/tmp"
                                         << "/opt/q/"
                                         << "/u/";
    QTest::newRow("system temp when both empty") << ""
                                                 << ""
                                                 << "/var/tmp"
                                                 << "/opt/q/"
                                                 << "/var/tmp/";
    QTest::newRow("program directory when all empty") << ""
                                                      << ""
                                                      << ""
                                                      << "/opt/q/"
                                                      << "/opt/q/";
    // The program directory is the exception: it is returned unchanged, even without a closing
    // separator.
    QTest::newRow("program directory taken as given") << ""
                                                      << ""
                                                      << ""
                                                      << "/opt/q"
                                                      << "/opt/q";
}

void TestPlatform::tempDirFrom()
{
    QFETCH(QString, tmp);
    QFETCH(QString, temp);
    QFETCH(QString, systemTemp);
    QFETCH(QString, appDir);
    QFETCH(QString, result);
    QCOMPARE(TempDirFrom(tmp, temp, systemTemp, appDir), result);
}

void TestPlatform::tempDirReadsTmpThenTemp()
{
    {
        // TMP is given without a closing separator and the result must have one. TEMP is set as
        // well, to show that it loses.
        ScopedEnv tmp("TMP", m_env.path().toLocal8Bit());
        ScopedEnv temp("TEMP", "/elsewhere");
        QCOMPARE(TempDir(QStringLiteral("/opt/q/")), m_env.dir());
    }
    {
        // Null values unset both variables, which leaves the system's temporary directory and not
        // the "/opt/q/" passed in.
        ScopedEnv tmp("TMP", QByteArray());
        ScopedEnv temp("TEMP", QByteArray());
        const QString expected = QDir::tempPath().endsWith('/') ? QDir::tempPath() : QDir::tempPath() + '/';
        QCOMPARE(TempDir(QStringLiteral("/opt/q/")), expected);
    }
}

void TestPlatform::appDirEndsWithSeparator()
{
    QCOMPARE(AppDir(), QCoreApplication::applicationDirPath() + '/');
}

void TestPlatform::linuxNames()
{
    QCOMPARE(ProgramFileName(QStringLiteral("zarvic")), QStringLiteral("zarvic"));
    // QCOMPARE treats null and empty strings as equal, so the name only has to be empty.
    QCOMPARE(OsName(), QString());
}

void TestPlatform::startDetachedOfMissingProgramFails()
{
    QVERIFY(!StartDetached(m_env.dir() + "no-such-program"));
}

void TestPlatform::utcOffsetTextFromBias_data()
{
    QTest::addColumn<int>("bias");
    QTest::addColumn<QString>("text");
    // The bias is the minutes to add to local time to reach UTC, so its sign is the reverse of the
    // text's. For -330, 330 / 60 gives 5 hours with 30 minutes left: "+0530".
    QTest::newRow("India") << -330 << "+0530";
    // Only a negative bias gets a plus sign, so zero is written with a minus.
    QTest::newRow("UTC") << 0 << "-0000";
    QTest::newRow("Alaska") << 540 << "-0900";
    QTest::newRow("Japan") << -540 << "+0900";
    QTest::newRow("Nepal") << -345 << "+0545";
    QTest::newRow("Newfoundland") << 210 << "-0330";
    QTest::newRow("Kiribati") << -840 << "+1400";
}

void TestPlatform::utcOffsetTextFromBias()
{
    QFETCH(int, bias);
    QFETCH(QString, text);
    QCOMPARE(UtcOffsetTextFromBias(bias), text);
}

void TestPlatform::setUtcOffsetUsesStandardTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo") << "+0900";
    // The expected text is the same in summer and winter; an offset that followed the current date
    // would be "-0400" for part of the year.
    QTest::newRow("New York, daylight saving ignored") << QByteArray("America/New_York") << "-0500";
    QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata") << "+0530";
}

void TestPlatform::setUtcOffsetUsesStandardTime()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    // Without the zone's file the C library would fall back to UTC and the comparison would fail
    // for a reason unrelated to the code.
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(zone)))
        QSKIP("time-zone database missing");
    ScopedEnv tz("TZ", zone);
    QCOMPARE(SetUtcOffset(), text);
}

void TestPlatform::singleInstance()
{
    const QString dir = m_env.dir() + "locks";
    QVERIFY(QDir().mkpath(dir));
    // Held by pointer so that the lock can be given up in the middle of the test by reset().
    auto first = std::make_unique<SingleInstance>(dir);
    QVERIFY(first->tryAcquire(QStringLiteral("Quilvo-N")));
    SingleInstance second(dir);
    QVERIFY(!second.tryAcquire(QStringLiteral("Quilvo-N")));
    // A different name in the same directory does not collide, even while the first lock is held.
    SingleInstance other(dir);
    QVERIFY(other.tryAcquire(QStringLiteral("zarvic")));
    first.reset();
    // The object that was refused before can try again and succeeds once the holder is gone.
    QVERIFY(second.tryAcquire(QStringLiteral("Quilvo-N")));
}

void TestPlatform::staleLockDoesNotBlock()
{
    const QString dir = m_env.dir() + "stale";
    QVERIFY(QDir().mkpath(dir));
    QString lockPath;
    {
        SingleInstance crashed(dir);
        QVERIFY(crashed.tryAcquire(QStringLiteral("Quilvo-N")));
        // The file name is chosen by SingleInstance, so it is looked up instead of assumed.
        // QDir::Hidden includes names that begin with a dot, which entryList would otherwise leave
        // out.
        const QStringList locks = QDir(dir).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden);
        QCOMPARE(locks.size(), 1);
        lockPath = dir + '/' + locks.first();
    }
    // What a process that died holding the lock leaves: its (now unused) id.
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // The first line is the process id. It lies far above the highest id Linux gives out, so no
    // running process can match it.
    lock.write("2147483600\nquilvo-n\n\n");
    lock.close();
    SingleInstance next(dir);
    QVERIFY(next.tryAcquire(QStringLiteral("Quilvo-N")));
}

#ifndef Q_OS_WIN
namespace {

// The folder's mode bits and owner, as lstat sees the name itself.
struct FolderStatus {
    bool folder = false;
    int mode = 0;
    uid_t owner = 0;
};

FolderStatus StatusOf(const QString &path)
{
    // lstat does not follow links, so a link to a folder counts as no folder. The mask keeps the
    // sticky and set-id bits along with the permissions. On failure the result has folder = false,
    // and its owner 0 then means nothing.
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {S_ISDIR(status.st_mode), int(status.st_mode & 07777), status.st_uid};
}

QString OwnFolderName()
{
    return QStringLiteral("quilvo-%1").arg(::getuid());
}

} // namespace
#endif

// The temporary directory is shared by every user (mode 1777): the working
// files go into a folder of the user's own that nobody else may enter, made
// when missing and narrowed when an earlier one was left open.
void TestPlatform::userWorkDirIsPrivate_data()
{
    QTest::addColumn<int>("earlierMode"); // 0: no earlier folder
    QTest::newRow("made anew") << 0;
    QTest::newRow("earlier folder open to all") << 0755;
    QTest::newRow("earlier folder writable by all") << 0777;
    QTest::newRow("earlier private folder") << 0700;
}

void TestPlatform::userWorkDirIsPrivate()
{
#ifdef Q_OS_WIN
    QSKIP("the user's own TEMP is private already");
#else
    QFETCH(int, earlierMode);
    // The mode is written in octal, giving "shared-755" and so on, so each row gets a directory of
    // its own.
    const QString shared = m_env.dir() + QStringLiteral("shared-%1/").arg(earlierMode, 0, 8);
    QVERIFY(QDir().mkpath(shared));
    // The mode is set by chmod because the one mkpath gives depends on the umask.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QString expected = shared + OwnFolderName() + QLatin1Char('/');
    if (earlierMode != 0) {
        QVERIFY(QDir().mkpath(expected));
        QVERIFY(::chmod(QFile::encodeName(expected).constData(), mode_t(earlierMode)) == 0);
        // A file from an earlier run. It must still be there afterwards, so an open folder has to
        // be narrowed in place and not deleted and made again.
        QFile earlier(expected + QStringLiteral("logN.mdb"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
    }
    QCOMPARE(UserWorkDirIn(shared), expected);
    const FolderStatus status = StatusOf(expected);
    QVERIFY(status.folder);
    QCOMPARE(status.mode, 0700);
    QCOMPARE(status.owner, ::getuid());
    QCOMPARE(QFile::exists(expected + QStringLiteral("logN.mdb")), earlierMode != 0);
    // The temporary directory is used as it is, whatever its separator.
    QCOMPARE(UserWorkDirIn(shared.chopped(1)), expected);
#endif
}

// What another user (or anyone) put under the folder's name is never used nor changed.
void TestPlatform::userWorkDirRefusesWhatIsNotOurs_data()
{
    QTest::addColumn<QString>("squatter");
    // The link leads to a folder with the right owner, so a check that followed it would find
    // nothing wrong. Only looking at the name itself shows the link.
    QTest::newRow("link to a folder of ours") << "link";
    QTest::newRow("plain file") << "file";
    QTest::newRow("another user's folder") << "other-user";
}

void TestPlatform::userWorkDirRefusesWhatIsNotOurs()
{
#ifdef Q_OS_WIN
    QSKIP("the user's own TEMP is private already");
#else
    QFETCH(QString, squatter);
    const QString shared = m_env.dir() + QStringLiteral("squatted-") + squatter + QLatin1Char('/');
    QVERIFY(QDir().mkpath(shared));
    const QString name = shared + OwnFolderName();
    const QString elsewhere = m_env.dir() + QStringLiteral("elsewhere-") + squatter;
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0755) == 0);
    if (squatter == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere, name));
    } else if (squatter == QLatin1String("file")) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // Only root may change a folder's owner, so this row is skipped for ordinary users.
        if (::geteuid() != 0)
            QSKIP("only the administrator can give a folder to another user");
        QVERIFY(QDir().mkpath(name));
        QVERIFY(::chmod(QFile::encodeName(name).constData(), 0755) == 0);
        QVERIFY(::chown(QFile::encodeName(name).constData(), 65534, 65534) == 0);
    }
    const FolderStatus before = StatusOf(name);
    try {
        // The call has to throw. If it returns, QFAIL records the failure and leaves the test.
        UserWorkDirIn(shared);
        QFAIL("no StepError");
    } catch (const StepError &error) {
        QCOMPARE(error.number(), file_error::kAccessDenied);
        // The message must name the refused path, so that the user can tell what is in the way.
        QVERIFY2(error.description().contains(QDir::toNativeSeparators(name)), qPrintable(error.description()));
    }
    const FolderStatus after = StatusOf(name);
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(after.owner, before.owner);
    // chmod follows links, so narrowing through the link would show up here as 0700 on the target.
    QCOMPARE(StatusOf(elsewhere).mode, 0755);
#endif
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
