/*
 * Builds real database files and reads SQLite's own catalogue back to check the table, its indexes
 * and the period found in its rows. A test creates the file with MakeLogMdb, adds rows through
 * LogTableWriter where it needs them, then calls MakeLogIndex or opens the file read-only through
 * LogDatabase. Writers live in a block of their own because their destructor commits and closes,
 * which has to happen before the file is read or indexed. All files lie in one shared directory,
 * so tests use different names.
 */
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "common/ErrorReport.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace quilvo;

namespace {

QStringList Column(QSqlDatabase db, const QString &sql, int column = 0)
{
    QSqlQuery query(db);
    // qFatal ends the whole program. QVERIFY cannot be used here, because on failure it returns
    // without a value and this function has to return a list.
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QStringList values;
    while (query.next())
        values.append(query.value(column).toString());
    return values;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly alone truncates, so earlier content is replaced. A failing QVERIFY marks the test
    // as failed but leaves only this helper.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// LogRow stores views, not copies, so the texts passed in must outlive the row. The tests pass
// literals, which last for the whole run; fields not set here keep their defaults.
LogRow Row(std::string_view address, std::string_view time, std::string_view url)
{
    LogRow row;
    row.clientAddress = address;
    row.accessTime = time;
    row.url = url;
    return row;
}

} // namespace

class LogSchemaTest : public QObject {
    Q_OBJECT
private slots:
    void replacesExistingFileAndLeftovers();
    void columnsInOrder();
    void textsCompareWithoutCase();
    void emptyTableGetsIndexesAndNoPeriod();
    void periodFromRows();
    void errors_data();
    void errors();

private:
    test::TestEnvironment env;
    // Takes a plain name, not a path. MakeLogMdb replaces an existing file, so the table is empty
    // even when a name is used again.
    QString freshDb(const QString &name)
    {
        const QString path = env.dir() + name;
        MakeLogMdb(path);
        return path;
    }
};

void LogSchemaTest::replacesExistingFileAndLeftovers()
{
    const QString path = env.dir() + QStringLiteral("log1.mdb");
    WriteFile(path, "left behind by an earlier run");
    // SQLite looks for a journal or wal under the database's name and may try to recover from it,
    // so leftovers must not survive beside a new file.
    WriteFile(path + QStringLiteral("-journal"), "stale journal");
    WriteFile(path + QStringLiteral("-wal"), "stale wal");
    MakeLogMdb(path);
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    LogDatabase db(path, LogAccess::ReadOnly);
    QCOMPARE(Column(db.database(), QStringLiteral("SELECT COUNT(*) FROM WWW")), QStringList{QStringLiteral("0")});
}

void LogSchemaTest::columnsInOrder()
{
    LogDatabase db(freshDb(QStringLiteral("columns.mdb")), LogAccess::ReadOnly);
    const QString info = QStringLiteral("PRAGMA table_info(WWW)");
    // table_info returns the position in column 0, the name in column 1 and the declared type in
    // column 2.
    QCOMPARE(Column(db.database(), info, 1), LogColumnNames());
    const QStringList types{QStringLiteral("TEXT"),    QStringLiteral("TEXT"), QStringLiteral("TEXT"),
                            QStringLiteral("INTEGER"), QStringLiteral("TEXT"), QStringLiteral("TEXT"),
                            QStringLiteral("TEXT"),    QStringLiteral("TEXT")};
    QCOMPARE(Column(db.database(), info, 2), types);
    QCOMPARE(LogColumnNames().size(), 8);
}

void LogSchemaTest::textsCompareWithoutCase()
{
    const QString path = freshDb(QStringLiteral("nocase.mdb"));
    {
        LogTableWriter writer(path);
        writer.append(Row("10.0.0.1", "2024-01-01 00:00:00", "/Index.htm"));
        writer.append(Row("10.0.0.1", "2024-01-01 00:00:01", "/index.HTM"));
    }
    LogDatabase db(path, LogAccess::ReadOnly);
    // DISTINCT compares with the column's own collation. /Index.htm and /index.HTM fall together
    // as 1; under SQLite's default binary comparison there would be 2.
    QCOMPARE(Column(db.database(), QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT 対象URL FROM WWW)")),
             QStringList{QStringLiteral("1")});
}

void LogSchemaTest::emptyTableGetsIndexesAndNoPeriod()
{
    const QString path = freshDb(QStringLiteral("empty.mdb"));
    QCOMPARE(MakeLogIndex(path).has_value(), false);
    QCOMPARE(MakeLogIndex(path).has_value(), false); // building again keeps the indexes
    LogDatabase db(path, LogAccess::ReadOnly);
    const QStringList names{QStringLiteral("接続日時"), QStringLiteral("対象URL"), QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ")};
    // Catalogue rows come in the order they were added, so this also fixes the order in which the
    // indexes are built.
    QCOMPARE(Column(db.database(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                                  "AND tbl_name = 'WWW' ORDER BY rowid")),
             names);
    for (const QString &name : names) {
        // Column 2 of index_info is the indexed column. A single entry equal to the index name
        // means that each index covers just the column it is named after.
        QCOMPARE(Column(db.database(), QStringLiteral("PRAGMA index_info('%1')").arg(name), 2), QStringList{name});
        const QStringList listed = Column(db.database(), QStringLiteral("PRAGMA index_list(WWW)"), 1);
        QVERIFY(listed.contains(name));
    }
    // Column 2 of index_list is the unique flag. It has to be 0 three times, since a log repeats
    // addresses, URLs and times.
    QCOMPARE(Column(db.database(), QStringLiteral("PRAGMA index_list(WWW)"), 2),
             (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")})); // not unique
}

void LogSchemaTest::periodFromRows()
{
    const QString path = freshDb(QStringLiteral("period.mdb"));
    {
        LogTableWriter writer(path);
        // Appended out of time order: the earliest row is the second and the latest the third, so
        // taking the first and last stored rows would give a wrong period.
        writer.append(Row("10.0.0.2", "2024-03-10 12:00:00", "/b"));
        writer.append(Row("10.0.0.1", "2023-12-31 23:59:59", "/a"));
        writer.append(Row("10.0.0.3", "2024-03-10 12:00:01", "/c"));
        writer.append(Row("10.0.0.4", "2024-01-15 08:30:00", "/d"));
        writer.commit();
    }
    const std::optional<LogPeriod> period = MakeLogIndex(path);
    QVERIFY(period.has_value());
    QCOMPARE(period->first, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)));
    QCOMPARE(period->last, QDateTime(QDate(2024, 3, 10), QTime(12, 0, 1)));
}

void LogSchemaTest::errors_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    // SQLite creates files but not directories, so the missing parent makes this fail.
    QTest::newRow("create in a missing directory") << "mdb"
                                                   << "missing/dir/log1.mdb";
    QTest::newRow("index a missing file") << "index"
                                          << "absent.mdb";
    QTest::newRow("index a file that is not a database") << "index"
                                                         << "text.mdb";
}

void LogSchemaTest::errors()
{
    QFETCH(QString, operation);
    QFETCH(QString, path);
    // Written again for each data row. 4096 bytes of x fill a whole page without the SQLite
    // header, so the file can be opened but not read as a database.
    WriteFile(env.dir() + QStringLiteral("text.mdb"), QByteArray(4096, 'x'));
    const QString full = env.dir() + path;
    try {
        if (operation == QLatin1String("mdb"))
            MakeLogMdb(full);
        else
            MakeLogIndex(full);
        QFAIL("no StepError");
    } catch (const StepError &error) {
        // Whatever the cause, the description has to carry the full path of the file concerned.
        QVERIFY2(error.description().contains(full), qPrintable(error.description()));
    }
}

QTEST_GUILESS_MAIN(LogSchemaTest)
#include "LogSchemaTest.moc"
