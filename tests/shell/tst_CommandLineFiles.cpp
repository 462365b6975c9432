// The files named on the command line and what they ask the start-up to do.
#include "analyzer/shell/CommandLineFiles.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace quilvo;

// Each row runs in a fresh directory with its own files, then checks both the returned code and
// the list that is handed back.
class TestCommandLineFiles : public QObject {
    Q_OBJECT
private slots:
    void getCmdFiles_data();
    void getCmdFiles();
};

void TestCommandLineFiles::getCmdFiles_data()
{
    // "%1" stands for the test directory (with its trailing separator).
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("commandLine");
    // 1 is a log, 2 a database and 0 neither. The last existing file decides: a.log then b.mdb
    // gives 2, the reverse gives 1, and a missing name at the end changes nothing.
    QTest::addColumn<int>("result");
    // Missing files are listed too, as typed; a wildcard is replaced by the name it matched.
    QTest::addColumn<QStringList>("fileList");

    QTest::newRow("empty") << QStringList() << QString() << 0 << QStringList();
    QTest::newRow("log then mdb") << QStringList{"a.log", "b.mdb"} << "%1a.log %1b.mdb" << 2
                                  << QStringList{"%1a.log", "%1b.mdb"};
    QTest::newRow("mdb then log") << QStringList{"a.log", "b.mdb"} << "%1b.mdb %1a.log" << 1
                                  << QStringList{"%1b.mdb", "%1a.log"};
    QTest::newRow("missing file only") << QStringList() << "%1none.log" << 0 << QStringList{"%1none.log"};
    QTest::newRow("missing after existing")
        << QStringList{"a.log"} << "%1a.log %1none.mdb" << 1 << QStringList{"%1a.log", "%1none.mdb"};
    // Quotes are not stripped but count as part of the name.
    QTest::newRow("quoted path is not found")
        << QStringList{"a.log"} << "\"%1a.log\"" << 0 << QStringList{"\"%1a.log\""};
    QTest::newRow("wildcard takes the name on disk")
        << QStringList{"ex031201.log"} << "%1ex*.log" << 1 << QStringList{"%1ex031201.log"};
    // Each question mark matches one character, here the six digits 031201.
    QTest::newRow("wildcard over a database")
        << QStringList{"nc031201.mdb"} << "%1nc??????.mdb" << 2 << QStringList{"%1nc031201.mdb"};
    QTest::newRow("existing without extension")
        << QStringList{"readme.txt"} << "%1read*" << 0 << QStringList{"%1readme.txt"};
    QTest::newRow("extension in capitals") << QStringList{"OLD.LOG"} << "%1OLD.LOG" << 1 << QStringList{"%1OLD.LOG"};
    // ".log" wins over the ".mdb" at the end, so the result is 1.
    QTest::newRow(".log anywhere in the name")
        << QStringList{"x.log.mdb"} << "%1x.log.mdb" << 1 << QStringList{"%1x.log.mdb"};
    QTest::newRow("directory is no file") << QStringList() << "%1sub.log" << 0 << QStringList{"%1sub.log"};
    QTest::newRow("tab and NUL separate")
        << QStringList{"a.log", "b.mdb"} << QStringLiteral("%1a.log\t%1b.mdb") + QChar(0) + "%1a.log" << 1
        << QStringList{"%1a.log", "%1b.mdb", "%1a.log"};
}

void TestCommandLineFiles::getCmdFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QString, commandLine);
    QFETCH(int, result);
    QFETCH(QStringList, fileList);
    test::TestEnvironment env;
    // Made for every row; its name looks like a log, so only the check for a real file keeps the
    // code at 0.
    QVERIFY(QDir(env.path()).mkdir(QStringLiteral("sub.log")));
    for (const QString &name : files) {
        QFile file(env.dir() + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString dir = QDir::toNativeSeparators(env.dir());
    QStringList expected;
    for (const QString &item : fileList)
        expected.append(item.arg(dir));

    // Old content must be gone afterwards, even when the command line is empty.
    QStringList actual{QStringLiteral("left over")};
    // arg() warns when a string has no place marker, so the empty command line is passed as it is.
    QCOMPARE(int(GetCmdFiles(commandLine.isEmpty() ? commandLine : commandLine.arg(dir), actual)), result);
    QCOMPARE(actual, expected);
}

QTEST_GUILESS_MAIN(TestCommandLineFiles)
#include "tst_CommandLineFiles.moc"
