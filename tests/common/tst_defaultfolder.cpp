// The folder that save and CSV names default to: the program's folder only
// when it can be written.
#include "common/DefaultFolder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace quilvo;
using namespace quilvo::platform;

class TestDefaultFolder : public QObject {
    Q_OBJECT
private slots:
    void choose_data();
    void choose();
    void documentsOfTheUser();
};

// Folders inside the test's directory; "file/" lies under a regular file, so
// nobody (root included) can create anything in it.
void TestDefaultFolder::choose_data()
{
    QTest::addColumn<QString>("appDir");
    QTest::addColumn<QString>("documents");
    QTest::addColumn<QString>("expected");
    QTest::newRow("program folder writable") << "app/" << "docs/" << "app/";
    QTest::newRow("program folder read-only") << "file/" << "docs/" << "docs/";
    QTest::newRow("no documents folder") << "file/" << "missing/" << "home/";
    QTest::newRow("documents read-only too") << "file/" << "file/docs/" << "home/";
    QTest::newRow("documents unknown") << "file/" << "" << "home/";
}

void TestDefaultFolder::choose()
{
    QFETCH(QString, appDir);
    QFETCH(QString, documents);
    QFETCH(QString, expected);
    test::TestEnvironment env;
    for (const char *folder : {"app", "docs", "home"})
        QVERIFY(QDir().mkpath(env.dir() + QLatin1String(folder)));
    QFile file(env.dir() + QStringLiteral("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const auto inTest = [&env](const QString &name) { return name.isEmpty() ? name : env.dir() + name; };
    QCOMPARE(ChooseDefaultFolder(inTest(appDir), inTest(documents), env.dir() + QStringLiteral("home/")),
             inTest(expected));
    QVERIFY(QDir(env.dir() + QStringLiteral("app")).isEmpty()); // the probe is removed again
}

// The platform's choice takes the user's documents folder under HOME.
void TestDefaultFolder::documentsOfTheUser()
{
    test::TestEnvironment env;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", env.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (env.dir() + QStringLiteral("config")).toLocal8Bit());
    QFile file(env.dir() + QStringLiteral("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString readOnly = env.dir() + QStringLiteral("file/");
    const QString home = DefaultFolder(readOnly);
    QVERIFY(QDir().mkpath(env.dir() + QStringLiteral("Documents")));
    const QString documents = DefaultFolder(readOnly);
    const QString writable = DefaultFolder(env.dir());
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(home, QDir::toNativeSeparators(env.dir()));
    QCOMPARE(documents, QDir::toNativeSeparators(env.dir() + QStringLiteral("Documents/")));
    QCOMPARE(writable, env.dir());
}

QTEST_GUILESS_MAIN(TestDefaultFolder)
#include "tst_defaultfolder.moc"
