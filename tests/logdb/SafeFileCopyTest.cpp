// SafeCopyFile: the target is the old file or the whole new one, never a mix,
// and no temporary file stays behind.
#include "LogFixture.h"
#include "analyzer/logdb/SafeFileCopy.h"
#include "common/ErrorReport.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QtTest>
#include <filesystem>
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace quilvo;

namespace {

// The bytes repeat every 251 positions, a prime, so a block lost, doubled or swapped at a
// power-of-two offset shifts the pattern and shows. Another seed gives other bytes at the same
// places, which tells old content from new.
QByteArray Pattern(qsizetype size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 31 % 251);
    return bytes;
}

} // namespace

// The targets have different names, because what lies at the target beforehand is what these tests
// vary.
class SafeFileCopyTest : public QObject {
    Q_OBJECT
private slots:
    void copiesNewFile();
    void replacesTarget();
    void replacesStalePart();
    void replacedTargetKeepsItsMode_data();
    void replacedTargetKeepsItsMode();
    void failures_data();
    void failures();
    void diskFullKeepsOldBytes();

private:
    test::TestEnvironment env;
};

void SafeFileCopyTest::copiesNewFile()
{
    const QString source = env.dir() + QStringLiteral("src-new.bin");
    // 3,145,745 bytes, so the last chunk is not a full one.
    const QByteArray bytes = Pattern(3 * 1024 * 1024 + 17, 'a'); // more than one chunk
    test::WriteBytes(source, bytes);
    // A space and an apostrophe in the directory name must not disturb the copy.
    const QString target = env.dir() + QStringLiteral("new dir's/target.mdb");
    // The copy does not create directories: the "gone-dir" case below expects kPathNotFound for a
    // missing one.
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    SafeCopyFile(source, target);
    QCOMPARE(test::ReadBytes(target), bytes);
    QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
}

void SafeFileCopyTest::replacesTarget()
{
    const QString source = env.dir() + QStringLiteral("src-small.bin");
    const QString target = env.dir() + QStringLiteral("bigger.mdb");
    test::WriteBytes(source, Pattern(100, 'x'));
    // Longer than the new content, so old bytes left behind after the first 100 would show.
    test::WriteBytes(target, Pattern(100000, 'y'));
    SafeCopyFile(source, target);
    QCOMPARE(test::ReadBytes(target), Pattern(100, 'x'));
    SafeCopyFile(target, target); // onto itself: the same bytes
    QCOMPARE(test::ReadBytes(target), Pattern(100, 'x'));
    QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
}

// The temporary file of a copy killed midway is never read: the next copy replaces it.
void SafeFileCopyTest::replacesStalePart()
{
    const QString source = env.dir() + QStringLiteral("src-stale.bin");
    const QString target = env.dir() + QStringLiteral("stale.mdb");
    test::WriteBytes(source, Pattern(5000, 's'));
    // Longer than the source: a copy that appended to the leftover, or wrote over it without
    // cutting it, would end up with more than 5000 bytes.
    test::WriteBytes(target + QStringLiteral(".part"), Pattern(90000, 'p'));
    SafeCopyFile(source, target);
    QCOMPARE(test::ReadBytes(target), Pattern(5000, 's'));
    QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
}

// Who may read or run the file stays as its owner set it: a private file stays private.
void SafeFileCopyTest::replacedTargetKeepsItsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("private 0600") << 0600;
    QTest::newRow("group 0640") << 0640;
    // A newly created file loses the bits in the umask, commonly 022, which would turn 0666 into
    // 0644. Keeping it takes an explicit step.
    QTest::newRow("all 0666") << 0666;
}

void SafeFileCopyTest::replacedTargetKeepsItsMode()
{
    QFETCH(int, mode);
    const QString source = env.dir() + QStringLiteral("src-mode.bin");
    // Base 8, so the name shows the mode as it is usually written: 0600, which is 384, gives
    // mode-600.mdb.
    const QString target = env.dir() + QStringLiteral("mode-%1.mdb").arg(mode, 0, 8);
    test::WriteBytes(source, Pattern(3000, 'm'));
    test::WriteBytes(target, Pattern(10, 't'));
    namespace fs = std::filesystem;
    // Set after the file is written, so the umask of the test run has no influence on the mode.
    fs::permissions(target.toStdString(), fs::perms(mode));
    SafeCopyFile(source, target);
    QCOMPARE(test::ReadBytes(target), Pattern(3000, 'm'));
    QCOMPARE(int(fs::status(target.toStdString()).permissions() & fs::perms::mask), mode);
}

void SafeFileCopyTest::failures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("number");
    QTest::newRow("target directory removed") << "gone-dir" << file_error::kPathNotFound;
    QTest::newRow("source missing") << "no-source" << file_error::kNotFound;
    QTest::newRow("target is a directory") << "target-dir" << file_error::kAccessDenied;
    QTest::newRow("target marked read-only") << "read-only" << file_error::kAccessDenied;
}

// A refused copy has to report the expected number with a text for it, leave no temporary file,
// and not touch what was at the target. Each case works in a directory of its own.
void SafeFileCopyTest::failures()
{
    QFETCH(QString, failure);
    QFETCH(int, number);
    const QString dir = env.dir() + failure + QLatin1Char('/');
    QVERIFY(QDir().mkpath(dir));
    const QString source = dir + QStringLiteral("source.bin");
    QString target = dir + QStringLiteral("target.mdb");
    const QByteArray old = Pattern(4096, 'o');
    test::WriteBytes(source, Pattern(20000, 'n'));
    if (failure == QLatin1String("gone-dir")) {
        // The directory "removed" is not created at all, which looks the same to the copy.
        target = dir + QStringLiteral("removed/target.mdb");
    } else if (failure == QLatin1String("no-source")) {
        QFile::remove(source);
        test::WriteBytes(target, old);
    } else if (failure == QLatin1String("read-only")) {
        test::WriteBytes(target, old);
        // On Unix a rename over a read-only file succeeds if the directory is writable, so the
        // copy must look at the target's own permissions to refuse it.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else {
        QVERIFY(QDir().mkpath(target));
        // Something inside the directory, so that its loss could be noticed afterwards.
        test::WriteBytes(target + QStringLiteral("/inside"), old);
    }
    try {
        SafeCopyFile(source, target);
        QFAIL("no StepError");
    } catch (const StepError &error) {
        QCOMPARE(error.number(), number);
        QVERIFY2(!ErrorReportText(error.description(), error.number()).isEmpty(), "no report text");
    }
    QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
    // The remaining case, "gone-dir", has no old target to compare.
    if (failure == QLatin1String("no-source") || failure == QLatin1String("read-only"))
        QCOMPARE(test::ReadBytes(target), old);
    if (failure == QLatin1String("target-dir"))
        QCOMPARE(test::ReadBytes(target + QStringLiteral("/inside")), old);
}

// A write that fails half way (a file-size limit, as a full disk would) leaves
// the old target byte for byte and no temporary file, and says "disk full".
void SafeFileCopyTest::diskFullKeepsOldBytes()
{
#ifndef Q_OS_LINUX
    QSKIP("needs setrlimit(RLIMIT_FSIZE)");
#else
    const QString source = test::MakeLogFile(env.dir() + QStringLiteral("full-source.mdb"), 20000);
    // Made with 10 rows against 20000 in the source, so old and new content cannot be mistaken for
    // each other.
    const QString target = test::MakeLogFile(env.dir() + QStringLiteral("full-target.mdb"), 10);
    const QByteArray old = test::ReadBytes(target);
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Ignored, the signal no longer ends the process and the write past the limit returns an error
    // instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Half the source size: the copy gets well under way and then fails in the middle.
    small.rlim_cur = static_cast<rlim_t>(QFileInfo(source).size() / 2);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    // Stays -1 if nothing is thrown and then fails the comparison below, after the limit has been
    // restored.
    int number = -1;
    try {
        SafeCopyFile(source, target);
    } catch (const StepError &error) {
        number = error.number();
    }
    // Restored before the checks, which may leave the function, and before the last copy, which
    // needs the room.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    QCOMPARE(number, file_error::kDiskFull);
    QCOMPARE(test::ReadBytes(target), old);
    QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
    SafeCopyFile(source, target); // room again: the copy goes through
    QCOMPARE(test::ReadBytes(target), test::ReadBytes(source));
#endif
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(SafeFileCopyTest)
#include "SafeFileCopyTest.moc"
