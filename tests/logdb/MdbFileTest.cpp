// chkMdbType's kinds, the damaged files it must refuse with SQLite's code,
// a file held by another writer, and ReadLoadedData.
#include "LogFixture.h"
#include "analyzer/logdb/MdbFile.h"
#include "common/ErrorReport.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

using namespace quilvo;

// The tests share one temporary directory and keep apart by file name. Only kinds() uses the same
// name for its data rows, so its file is made anew each time.
class MdbFileTest : public QObject {
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void damaged_data();
    void damaged();
    void heldByWriter();
    void busyWhileCommitting();
    void loadedData();
    void refusalTexts();

private:
    test::TestEnvironment env;
};

// The kinds in numbers: 0 for no table named WWW, 1 for a WWW with a field count other than eight,
// 2 for a WWW with eight fields.
void MdbFileTest::kinds_data()
{
    QTest::addColumn<QString>("sql"); // empty: an analyzer file made by the core
    QTest::addColumn<int>("kind");
    QTest::newRow("analyzer file") << QString() << 2;
    QTest::newRow("no table at all") << "" << 0;
    // A view called WWW does not count as the table.
    QTest::newRow("other tables only") << "CREATE TABLE logs(a); CREATE VIEW WWW AS SELECT 1;" << 0;
    // The name is matched with its case although SQLite itself would find this table as WWW; eight
    // fields do not help it.
    QTest::newRow("www in lower case") << "CREATE TABLE www(a,b,c,d,e,f,g,h);" << 0;
    QTest::newRow("WWW with 14 fields") << "CREATE TABLE WWW(a,b,c,d,e,f,g,h,i,j,k,l,m,n);" << 1;
    QTest::newRow("WWW with 7 fields") << "CREATE TABLE WWW(a,b,c,d,e,f,g);" << 1;
    // Only the number of fields is looked at, not their names.
    QTest::newRow("WWW with 8 fields of other names") << "CREATE TABLE WWW(a,b,c,d,e,f,g,h);" << 2;
}

void MdbFileTest::kinds()
{
    QFETCH(QString, sql);
    QFETCH(int, kind);
    const QString path = env.dir() + QStringLiteral("kind.mdb");
    // Null and not merely empty: only the row that passes QString() gets the core's own file, and
    // the others run their SQL.
    if (sql.isNull())
        test::MakeLogFile(path, 10);
    else
        test::MakeSqliteFile(path, sql.toUtf8().constData());
    // Taken before the check, so that the comparison below catches a check that writes to the
    // file.
    const QByteArray before = test::ReadBytes(path);
    QCOMPARE(static_cast<int>(chkMdbType(path)), kind);
    QCOMPARE(test::ReadBytes(path), before); // only read
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
}

// Each fails the check with SQLite's code, which the error report names in
// Japanese; nothing is created beside the file and nothing stays open.
void MdbFileTest::damaged_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("code"); // primary SQLite result code
    QTest::addColumn<QString>("words");
    const QString broken = QStringLiteral("壊れている");
    const QString notOurs = QStringLiteral("このﾌﾟﾛｸﾞﾗﾑのﾃﾞｰﾀﾍﾞｰｽﾌｧｲﾙではありません。");
    QTest::newRow("text file") << "text" << SQLITE_NOTADB << notOurs;
    // The first half keeps a valid header, so the file still passes for a database and the damage
    // shows as SQLITE_CORRUPT rather than SQLITE_NOTADB.
    QTest::newRow("truncated to half") << "truncate" << SQLITE_CORRUPT << broken;
    QTest::newRow("garbage over the header") << "garbage-start" << SQLITE_NOTADB << notOurs;
    QTest::newRow("garbage over the whole file") << "garbage-all" << SQLITE_NOTADB << notOurs;
    QTest::newRow("missing file") << "missing" << SQLITE_CANTOPEN << QStringLiteral("開くことができません");
}

void MdbFileTest::damaged()
{
    QFETCH(QString, damage);
    QFETCH(int, code);
    QFETCH(QString, words);
    const QString path = env.dir() + QStringLiteral("damaged-%1.mdb").arg(damage);
    if (damage == QLatin1String("text")) {
        // 100 lines of 66 bytes make 6600 bytes, well over the 100 of a SQLite header, so the file
        // is refused for its content and not for being short.
        test::WriteBytes(path, QByteArray("10.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" 200 1\r\n")
                                   .repeated(100));
    } else if (damage != QLatin1String("missing")) {
        test::MakeLogFile(path, 5000);
        QByteArray bytes = test::ReadBytes(path);
        // A fixed seed gives the same garbage, and so the same result code, on every run.
        QRandomGenerator random(7);
        if (damage == QLatin1String("truncate"))
            bytes.truncate(bytes.size() / 2);
        // How many bytes from the start are overwritten: 8192, the whole file, or none for the
        // truncated one, which was already cut above.
        const qsizetype garbage = damage == QLatin1String("garbage-start") ? 8192
                                  : damage == QLatin1String("garbage-all") ? bytes.size()
                                                                            : 0;
        for (qsizetype i = 0; i < garbage; ++i)
            bytes[i] = static_cast<char>(random.bounded(256));
        test::WriteBytes(path, bytes);
    }
    // Both entry points must refuse the file alike. For the missing file the second call also
    // shows that the first did not create it.
    for (int call = 0; call < 2; ++call) {
        try {
            if (call == 0)
                chkMdbType(path);
            else
                ReadLoadedData(path);
            QFAIL("no StepError");
        } catch (const StepError &error) {
            // SQLite may report an extended code, which carries the primary one in its low byte:
            // 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is 5 (SQLITE_BUSY).
            QCOMPARE(error.number() & 0xff, code);
            QVERIFY2(error.description().contains(path), qPrintable(error.description()));
            const QString report = ErrorReportText(error.description(), error.number());
            QVERIFY2(report.contains(words), qPrintable(report));
        }
    }
    // A damaged file is left in place, and a missing one is still missing after both calls.
    QCOMPARE(QFile::exists(path), damage != QLatin1String("missing"));
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
}

// A writer that has not committed yet: the check and the count read the file
// as last committed.
void MdbFileTest::heldByWriter()
{
    const QString path = test::MakeLogFile(env.dir() + QStringLiteral("held.mdb"), 100);
    sqlite3 *writer = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &writer), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock but lets readers in. The 100 new rows stay in the
    // writer's page cache; a change too large for it would spill to the file and need the
    // exclusive lock, shutting the readers out.
    QCOMPARE(sqlite3_exec(writer, "BEGIN IMMEDIATE; INSERT INTO WWW SELECT * FROM WWW;", nullptr, nullptr, nullptr),
             SQLITE_OK);
    QCOMPARE(chkMdbType(path), MdbKind::AnalyzerFile);
    QCOMPARE(ReadLoadedData(path).totalRecords, 100);
    QCOMPARE(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);
    // The committed copy doubles the 100 rows.
    QCOMPARE(ReadLoadedData(path).totalRecords, 200);
}

// A writer holding its exclusive lock longer than the reader waits: the
// reader reports SQLITE_BUSY, which the error report calls "in use".
void MdbFileTest::busyWhileCommitting()
{
    const QString path = test::MakeLogFile(env.dir() + QStringLiteral("busy.mdb"), 100);
    sqlite3 *writer = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &writer), SQLITE_OK);
    // With a rollback journal an exclusive transaction keeps readers out as well, which is the
    // state a writer is in while it commits.
    QCOMPARE(sqlite3_exec(writer, "BEGIN EXCLUSIVE; DELETE FROM WWW;", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer timer;
    timer.start();
    try {
        chkMdbType(path);
        QFAIL("no StepError");
    } catch (const StepError &error) {
        QCOMPARE(error.number() & 0xff, SQLITE_BUSY);
        QVERIFY(ErrorReportText(error.description(), error.number()).contains(QStringLiteral("使用中")));
    }
    // A lower bound only: an immediate SQLITE_BUSY would mean that the reader does not wait for a
    // short commit to finish.
    QVERIFY(timer.elapsed() >= 1000); // it waited for the commit first
    // Brings the deleted rows back, so the count below is 100 again.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    QCOMPARE(ReadLoadedData(path).totalRecords, 100);
}

void MdbFileTest::loadedData()
{
    // Rows are one second apart and start three days after 2024-01-01. Row 0 is 2024-01-04
    // 00:00:00 and row 86400, the last, is exactly one day later.
    const QString path = test::MakeLogFile(env.dir() + QStringLiteral("loaded.mdb"), 86401, 0, 3);
    const LoadedData data = ReadLoadedData(path);
    QCOMPARE(data.totalRecords, 86401);
    // The period is optional and has to be checked before it is dereferenced below.
    QVERIFY(data.period);
    QCOMPARE(data.period->first, QDateTime(QDate(2024, 1, 4), QTime(0, 0)));
    QCOMPARE(data.period->last, QDateTime(QDate(2024, 1, 5), QTime(0, 0)));

    const QString empty = test::MakeLogFile(env.dir() + QStringLiteral("empty.mdb"), 0);
    const LoadedData none = ReadLoadedData(empty);
    QCOMPARE(none.totalRecords, 0);
    // Without rows there is no first or last time, so the period is absent rather than a pair of
    // invalid dates.
    QVERIFY(!none.period);
}

void MdbFileTest::refusalTexts()
{
    // The apostrophe must come through unchanged: the expected texts hold the path exactly as
    // given, followed by a CRLF.
    const QString path = QStringLiteral("/logs/it's.mdb");
    QCOMPARE(MdbRefusalTitle(MdbKind::NotAnalyzerFile), QStringLiteral("読込ｴﾗｰ"));
    QCOMPARE(MdbRefusalText(path, MdbKind::NotAnalyzerFile),
             path + QStringLiteral("\r\n上記ﾌｧｲﾙはQuilvo用のmdbﾌｧｲﾙではありません。"));
    QCOMPARE(MdbRefusalTitle(MdbKind::StandardFormat), QStringLiteral("読込不可"));
    QCOMPARE(MdbRefusalText(path, MdbKind::StandardFormat),
             path + QStringLiteral("\r\n上記ﾌｧｲﾙはｽﾀﾝﾀﾞｰﾄﾞ型式のmdbﾌｧｲﾙです。ｽﾀﾝﾀﾞｰﾄﾞ型式用のQuilvo.exeをご使用下さい。"));
    // The accepted kind has nothing to refuse, so its text is empty.
    QVERIFY(MdbRefusalText(path, MdbKind::AnalyzerFile).isEmpty());
}

QTEST_GUILESS_MAIN(MdbFileTest)
#include "MdbFileTest.moc"
