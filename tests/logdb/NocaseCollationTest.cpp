/*
 * Holds the program's own case-insensitive text order against SQLite's built-in NOCASE, which
 * serves as the reference. Chosen pairs and then random texts go through the comparison function,
 * and the random ones also through the two kinds of sort key; the signs must agree with what a SQL
 * statement answers. The last test builds the indexes of two files with equal rows in two ways and
 * compares the files byte for byte. The order decides where entries sit in a stored index, so a
 * single deviating pair would make saved files differ.
 */
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/logdb/NocaseSortKey.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

using namespace quilvo;

namespace {

// SQLite's own NOCASE verdict on a and b: -1, 0 or 1.
int BuiltInOrder(sqlite3 *db, const QByteArray &a, const QByteArray &b)
{
    // The texts are bound with their lengths, so NULs inside them reach SQLite. SQLITE_STATIC
    // makes no copy, which holds because a and b outlive the statement.
    SqliteStatement statement = PrepareSql(
        db, "SELECT CASE WHEN ?1 < ?2 COLLATE NOCASE THEN -1 WHEN ?1 = ?2 COLLATE NOCASE THEN 0 ELSE 1 END", {});
    sqlite3_bind_text(statement.get(), 1, a.constData(), static_cast<int>(a.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement.get(), 2, b.constData(), static_cast<int>(b.size()), SQLITE_STATIC);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        qFatal("%s", sqlite3_errmsg(db));
    return sqlite3_column_int(statement.get(), 0);
}

// Comparison functions promise only the sign of their result, so 7 and 1 must count as the same
// answer: (7 > 0) - (7 < 0) is 1, and -32 gives -1.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Texts that share long prefixes and differ in the bytes around A-Z and a-z
// ('@', '[', '`', '{'), in case, in length, in bytes above 0x7F and in NULs.
QByteArray RandomText(QRandomGenerator &random)
{
    // QByteArrayLiteral takes its size from the array, so the two NULs at the end belong to the
    // alphabet: 2 of 19 draws on average.
    static const QByteArray alphabet = QByteArrayLiteral("AaZz@[`{_/.0\xC3\x80\xE3\x83\xFF\0\0");
    static const QByteArray prefix = QByteArrayLiteral("/Scripts/Default.ASP/");
    // bounded() excludes its limit, so the + 1 lets the whole prefix of 21 bytes occur. With a
    // tail of 0 to 11 bytes the texts have 0 to 32.
    QByteArray text = prefix.left(random.bounded(prefix.size() + 1));
    const int tail = random.bounded(12);
    for (int i = 0; i < tail; ++i)
        text += alphabet.at(random.bounded(alphabet.size()));
    return text;
}

} // namespace

class NocaseCollationTest : public QObject {
    Q_OBJECT
private slots:
    void ordersAsBuiltIn_data();
    void ordersAsBuiltIn();
    void ordersRandomTextsAsBuiltIn();
    void indexBuiltWithItIsTheSameFile();

private:
    test::TestEnvironment env;
};

void NocaseCollationTest::ordersAsBuiltIn_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::newRow("equal but case") << QByteArray("/Index.HTM") << QByteArray("/index.htm");
    QTest::newRow("prefix shorter") << QByteArray("/index") << QByteArray("/INDEX.htm");
    QTest::newRow("at sign before A") << QByteArray("/@") << QByteArray("/a");
    QTest::newRow("bracket after Z") << QByteArray("/[") << QByteArray("/z");
    // NOCASE folds capitals down: 'A' counts as 'a' (0x61) and comes after '_' (0x5F). Folding up
    // would leave it at 0x41 and turn the order round.
    QTest::newRow("underscore vs lower") << QByteArray("/_") << QByteArray("/A");
    QTest::newRow("backquote vs upper") << QByteArray("/`") << QByteArray("/Z");
    // Equal under NOCASE; the only differing byte is at index 12, past the first eight.
    QTest::newRow("difference after 8 bytes") << QByteArray("/scripts/aaaB") << QByteArray("/scripts/aaab");
    // Bytes compare as unsigned: 0xE3 comes after 'z' (0x7A), while a signed char would put it
    // first.
    QTest::newRow("high byte") << QByteArray("/\xE3\x83\xAD") << QByteArray("/z");
    QTest::newRow("both empty") << QByteArray("") << QByteArray("");
    QTest::newRow("one empty") << QByteArray("") << QByteArray("a");
    // SQLite stops comparing bytes at a NUL both texts hold; the lengths decide.
    QTest::newRow("NUL, then different bytes") << QByteArray("/a\0x", 4) << QByteArray("/a\0y", 4);
    // The explicit lengths are needed because the constructor would otherwise stop at the NUL.
    // Here 4 bytes sort before 5, although 'z' is greater than 'a'.
    QTest::newRow("NUL, then longer") << QByteArray("/a\0z", 4) << QByteArray("/a\0aa", 5);
    QTest::newRow("NUL after 8 bytes") << QByteArray("/scripts\0B", 10) << QByteArray("/SCRIPTS\0a", 10);
    QTest::newRow("NUL in an equal word") << QByteArray("/ab\0cdefgZ", 10) << QByteArray("/ab\0cdefgA", 10);
    // Only one text has a NUL at index 2, so the bytes still decide there: 0 sorts before 'b'.
    QTest::newRow("NUL against a letter") << QByteArray("/a\0", 3) << QByteArray("/aB", 3);
    QTest::newRow("NUL against a NUL-free end") << QByteArray("/a\0\0\0", 5) << QByteArray("/a", 2);
}

void NocaseCollationTest::ordersAsBuiltIn()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    // The database stays empty; it only provides a connection on which the built-in order can be
    // asked.
    SqliteHandle db = OpenSqlite(env.dir() + QStringLiteral("pairs.db"), SqliteOpen::Create);
    QCOMPARE(Sign(CompareNocase(static_cast<int>(a.size()), a.constData(), static_cast<int>(b.size()), b.constData())),
             BuiltInOrder(db.get(), a, b));
    // The same pair the other way round, since a sort relies on both directions agreeing.
    QCOMPARE(Sign(CompareNocase(static_cast<int>(b.size()), b.constData(), static_cast<int>(a.size()), a.constData())),
             BuiltInOrder(db.get(), b, a));
}

void NocaseCollationTest::ordersRandomTextsAsBuiltIn()
{
    SqliteHandle db = OpenSqlite(env.dir() + QStringLiteral("random.db"), SqliteOpen::Create);
    // A fixed seed, so a failing pair comes up again on the next run.
    QRandomGenerator random(20261216);
    for (int i = 0; i < 20000; ++i) {
        const QByteArray a = RandomText(random);
        const QByteArray b = RandomText(random);
        const int ours =
            Sign(CompareNocase(static_cast<int>(a.size()), a.constData(), static_cast<int>(b.size()), b.constData()));
        std::string keyA;
        std::string keyB;
        const std::string_view textA(a.constData(), size_t(a.size()));
        const std::string_view textB(b.constData(), size_t(b.size()));
        // Besides filling the key, the call reports whether the text holds a capital or a NUL.
        // That is checked for a only; the result for b is ignored.
        const bool capitalOrNulA = NocaseKeyInto(keyA, textA);
        NocaseKeyInto(keyB, textB);
        // The key is equal for the texts NOCASE finds equal, and orders as it does; so does the sort key.
        const int byKeys = Sign(keyA.compare(keyB));
        const NocaseSortKey sortA(textA);
        const NocaseSortKey sortB(textB);
        // The sort key is asked through operator< alone, so equality means that neither is less
        // than the other.
        const int bySortKeys = sortA < sortB ? -1 : (sortB < sortA ? 1 : 0);
        const bool hasCapitalOrNul =
            std::any_of(a.begin(), a.end(), [](char c) { return c == 0 || (c >= 'A' && c <= 'Z'); });
        // The texts may hold NULs and bytes that are not printable, so a failure prints them in
        // hex.
        if (ours != BuiltInOrder(db.get(), a, b) || byKeys != ours || bySortKeys != ours ||
            capitalOrNulA != hasCapitalOrNul)
            QFAIL(qPrintable(
                QStringLiteral("'%1' vs '%2'").arg(QString::fromLatin1(a.toHex()), QString::fromLatin1(b.toHex()))));
    }
}

// The indexes made with the fast order are the built-in order's indexes, byte
// for byte, so a saved file is what it always was.
void NocaseCollationTest::indexBuiltWithItIsTheSameFile()
{
    const QString fast = env.dir() + QStringLiteral("fast.mdb");
    const QString builtIn = env.dir() + QStringLiteral("builtin.mdb");
    QRandomGenerator random(7);
    QList<QByteArray> urls;
    QList<QByteArray> addresses;
    // Both files take their rows from these lists, so equal content in equal order is given and
    // only the index build can make a difference.
    for (int i = 0; i < 30000; ++i) {
        urls.append(RandomText(random));
        addresses.append(RandomText(random).right(8));
    }
    for (const QString &path : {fast, builtIn}) {
        MakeLogMdb(path);
        // Goes out of scope at the end of each pass, which commits the rows before an index is
        // built on them.
        LogTableWriter writer(path);
        for (int i = 0; i < urls.size(); ++i) {
            LogRow row;
            // Built with the size, as the text may contain NULs. The view stays valid because the
            // lists are not changed after they are filled.
            row.clientAddress = std::string_view(addresses[i].constData(), addresses[i].size());
            row.accessTime = "2024-01-01 00:00:00";
            row.url = std::string_view(urls[i].constData(), urls[i].size());
            writer.append(row);
        }
    }
    MakeLogIndex(fast);
    {
        // The inner block closes this connection before the file is read back below.
        SqliteHandle db = OpenSqlite(builtIn, SqliteOpen::ReadWrite);
        BuildLogIndexes(db.get(), builtIn);
    }
    QFile a(fast);
    QFile b(builtIn);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QVERIFY(b.open(QIODevice::ReadOnly));
    // Guards against a comparison of two files that are equal only because hardly anything was
    // written.
    QVERIFY(a.size() > 100000);
    QVERIFY2(a.readAll() == b.readAll(), "the two index builds differ");
}

QTEST_GUILESS_MAIN(NocaseCollationTest)
#include "NocaseCollationTest.moc"
