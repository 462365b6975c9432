/*
 * Checks file lookup by name or wildcard and the test for a writable directory, against a small
 * tree of real files, links and folders. The tree is built once before the other slots and shared
 * by them, so a file added to it can change what a wildcard row finds first. A ScriptedPrompt
 * created before a lookup records the messages it raises, which separates a plain "not found",
 * expected to be silent, from the errors that must be reported.
 */
#include "common/General.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

using namespace quilvo;
using quilvo::test::ScriptedPrompt;

class TestFileSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void findFile_data();
    void findFile();
    void emptyPathIsNoFile();
    void invalidNameReported();
    void unsearchableDirectoryReported();
    void dirWritable_data();
    void dirWritable();
    void dirWritableInReadOnlyDirectory();

private:
    void touch(const QString &relative);
    QStringList leftovers() const;

    quilvo::test::TestEnvironment m_env;
    // Ends with a slash, so names are appended directly. It is empty until initTestCase has run.
    QString m_root;
};

// A failing QVERIFY returns from this helper only; the failure is recorded but the caller goes on.
// The file stays empty and is closed by the destructor.
void TestFileSearch::touch(const QString &relative)
{
    QFile file(m_root + relative);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Every "dmy.dmy" under the test's directory.
QStringList TestFileSearch::leftovers() const
{
    // Looks in these three directories only, without descending. A writability test on another
    // directory needs it added here. One that does not exist yet simply adds nothing.
    QStringList found;
    const QStringList dirs{m_root, m_root + "full/", m_root + "readonly/"};
    for (const QString &dir : dirs) {
        if (QFile::exists(dir + "dmy.dmy"))
            found.append(dir + "dmy.dmy");
    }
    return found;
}

void TestFileSearch::initTestCase()
{
    m_root = m_env.dir() + "files/";
    QVERIFY(QDir().mkpath(m_root + "sub.log"));
    QVERIFY(QDir().mkpath(m_root + "empty"));
    QVERIFY(QDir().mkpath(m_root + "full"));
    // "b.log" is created before "a.log", so a lookup that returned files in creation order would
    // not pass the first-by-name row.
    for (const char *name : {"b.log", "a.log", "c.LOG", ".hidden.log", "name[1].txt", "ex0312.log.1", "full/x.mdb"})
        touch(QString::fromUtf8(name));
    QVERIFY(QFile::link(m_root + "a.log", m_root + "link.mdb"));
    // The target "gone" is never created, which leaves the link dangling.
    QVERIFY(QFile::link(m_root + "gone", m_root + "broken.mdb"));
}

void TestFileSearch::findFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain file") << "a.log"
                                << "a.log";
    QTest::newRow("missing file") << "missing.log"
                                  << "";
    // Hidden files are not found even when the exact name is given.
    QTest::newRow("hidden file") << ".hidden.log"
                                 << "";
    QTest::newRow("directory") << "sub.log"
                               << "";
    // "a.log" and "b.log" both match and the first by name wins. "sub.log" fits the pattern too
    // but is a directory.
    QTest::newRow("star matches first by name") << "*.log"
                                                << "a.log";
    QTest::newRow("star pattern skips hidden files") << ".hid*"
                                                     << "";
    // Letter case counts in patterns: if it did not, "a.log" would match and come first.
    QTest::newRow("question mark") << "?.LOG"
                                   << "c.LOG";
    QTest::newRow("star inside") << "ex*.log*"
                                 << "ex0312.log.1";
    // Read as a wildcard set, "[1]" would match "name1.txt" and not the file itself.
    QTest::newRow("brackets are literal") << "name[1].txt"
                                          << "name[1].txt";
    QTest::newRow("brackets with wildcards") << "name?1?.*"
                                             << "name[1].txt";
    QTest::newRow("no match") << "*.csv"
                              << "";
    // A path ending in a slash has an empty file name, which stands for any file in that
    // directory.
    QTest::newRow("empty name matches any file") << "full/"
                                                 << "x.mdb";
    QTest::newRow("empty directory") << "empty/*"
                                     << "";
    QTest::newRow("missing directory") << "nodir/a.log"
                                       << "";
    // The result is the link's own name, not that of its target "a.log".
    QTest::newRow("symbolic link to a file") << "link.mdb"
                                             << "link.mdb";
    QTest::newRow("broken link") << "broken.mdb"
                                 << "";
    QTest::newRow("under a regular file") << "a.log/x"
                                          << "";
}

void TestFileSearch::findFile()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    ScriptedPrompt prompt;
    QCOMPARE(FindFileName(m_root + path), name);
    // Both functions must agree: FileExists is true exactly when FindFileName gives a name.
    QCOMPARE(FileExists(m_root + path), !name.isEmpty());
    QCOMPARE(prompt.messages.size(), 0);
}

void TestFileSearch::emptyPathIsNoFile()
{
    ScriptedPrompt prompt;
    QVERIFY(!FileExists(QString()));
    QCOMPARE(FindFileName(QString()), QString());
    QCOMPARE(prompt.messages.size(), 0);
}

void TestFileSearch::invalidNameReported()
{
    ScriptedPrompt prompt;
    // QString stores its length, so the null character stays inside the name instead of ending it.
    const QString path = m_root + "a" + QChar(0) + ".log";
    QVERIFY(!FileExists(path));
    QCOMPARE(FindFileName(path), QString());
    // Two messages because FileExists and FindFileName each report the bad name once.
    QCOMPARE(prompt.messages.size(), 2);
    const auto &asked = prompt.messages.first();
    QCOMPARE(asked.title, QStringLiteral("ﾌｧｲﾙ確認ｴﾗｰ"));
    QCOMPARE(asked.text,
             QStringLiteral("ファイル名またはファイル番号が不正です：") + path +
                 QStringLiteral("\r\n(存在しないドライブ・ディレクトリのファイルを指定した可能性があります。)"));
    QCOMPARE(asked.icon, MsgIcon::Exclamation);
    QCOMPARE(asked.buttons, MsgButtons::Ok);
}

void TestFileSearch::unsearchableDirectoryReported()
{
    if (::geteuid() == 0)
        QSKIP("permissions do not stop root");
    const QString dir = m_root + "locked/";
    QVERIFY(QDir().mkpath(dir));
    // Removes every permission, including the execute bit that Unix needs to look up a name inside
    // the directory.
    QVERIFY(QFile::setPermissions(dir, QFileDevice::Permissions()));
    ScriptedPrompt prompt;
    const bool found = FileExists(dir + "a.log");
    // Restored before the checks, because a failing QVERIFY returns at once and would leave a
    // locked directory that cannot be cleaned up.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!found);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().title, QStringLiteral("ﾌｧｲﾙ確認ｴﾗｰ"));
    QCOMPARE(prompt.messages.first().text, QStringLiteral("ドライブまたはパスが見つかりません:") + dir + "a.log");
    QCOMPARE(prompt.messages.first().icon, MsgIcon::Exclamation);
    QCOMPARE(prompt.messages.first().buttons, MsgButtons::Ok);
}

void TestFileSearch::dirWritable_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("writable");
    QTest::newRow("writable directory") << "" << true;
    QTest::newRow("directory holding files") << "full/" << true;
    QTest::newRow("missing directory") << "nodir/" << false;
    QTest::newRow("under a regular file") << "a.log/" << false;
}

void TestFileSearch::dirWritable()
{
    QFETCH(QString, directory);
    QFETCH(bool, writable);
    ScriptedPrompt prompt;
    QCOMPARE(DirWritable(m_root + directory), writable);
    // The check must leave no "dmy.dmy" behind, whether the directory turned out writable or not.
    QCOMPARE(leftovers(), QStringList());
    QCOMPARE(prompt.messages.size(), 0);
}

void TestFileSearch::dirWritableInReadOnlyDirectory()
{
    if (::geteuid() == 0)
        QSKIP("permissions do not stop root");
    const QString dir = m_root + "readonly/";
    QVERIFY(QDir().mkpath(dir));
    // Read and execute remain, so the directory can still be listed and entered and only creating
    // a file fails.
    QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool writable = DirWritable(dir);
    // Write access comes back before the checks, so an early return cannot leave the directory
    // read-only.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!writable);
    QCOMPARE(leftovers(), QStringList());
}

QTEST_GUILESS_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
