// The index entries read from the file's pages must be exactly those SQLite
// walks, in its order, for every kind of range, page size and entry.
#include "TallyFixture.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "analyzer/tally/IndexPages.h"
#include "analyzer/tally/TallySource.h"
#include "common/ErrorReport.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>
#include <string>
#include <utility>
#include <vector>

using namespace quilvo;

// Lets QTest carry TextBounds in a data column. The macro has to stand at global scope, outside
// any namespace.
Q_DECLARE_METATYPE(quilvo::TextBounds)

namespace {

using Entries = std::vector<std::pair<qint64, QString>>; // "<NULL>" for NULL

// Keeps NULL apart from an empty text, which becomes an empty string; the fixture holds both.
QString EntryText(const std::optional<std::string_view> &text)
{
    return text ? QString::fromUtf8(text->data(), qsizetype(text->size())) : QStringLiteral("<NULL>");
}

// Throws when the index cannot be opened for page reading, so a comparison cannot pass without the
// pages having been read. Each text is copied into a QString inside the callback, so no entry
// depends on the view it came from.
Entries ReadFromPages(TallySource &source, const QString &index, const TextBounds &bounds)
{
    std::optional<IndexPages> pages = IndexPages::Open(source.handle(), index);
    if (!pages)
        throw StepError(QStringLiteral("not read from pages"));
    Entries entries;
    pages->walk(bounds, [&entries](const IndexEntry &entry) { entries.emplace_back(entry.rowid, EntryText(entry.text)); });
    return entries;
}

// Gives the expected entries. INDEXED BY makes SQLite fail the statement rather than choose
// another index, and as there is no ORDER BY, the rows come in the order of that index. The index
// bears its column's name, so one argument serves for both. from is inclusive and below is
// exclusive, compared by the column's own collation.
Entries WalkedBySqlite(TallySource &source, const QString &column, const TextBounds &bounds)
{
    QString where = bounds.nulls ? column + QStringLiteral(" IS NULL") : column + QStringLiteral(" IS NOT NULL");
    QVariantList values;
    if (bounds.from) {
        where += QStringLiteral(" AND %1 >= ?").arg(column);
        values.append(QString::fromStdString(*bounds.from));
    }
    if (bounds.below) {
        where += QStringLiteral(" AND %1 < ?").arg(column);
        values.append(QString::fromStdString(*bounds.below));
    }
    Entries entries;
    source.forEachRow({QStringLiteral("SELECT rowid, %1 FROM WWW INDEXED BY %1 WHERE %2").arg(column, where), values},
                      [&entries](sqlite3_stmt *row) {
                          // The type is read before the text, since fetching a value as text may
                          // convert it and leave its type undefined.
                          const bool null = sqlite3_column_type(row, 1) == SQLITE_NULL;
                          entries.emplace_back(sqlite3_column_int64(row, 0),
                                               null ? QStringLiteral("<NULL>") : QString::fromUtf8(ColumnText(row, 1)));
                      });
    return entries;
}

} // namespace

// The two large fixtures are written once in initTestCase and only read afterwards; tests that
// change a file work on one of their own.
class IndexPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void entriesAsSqliteWalksThem_data();
    void entriesAsSqliteWalksThem();
    void leftToSqlite_data();
    void leftToSqlite();
    void callersTransactionLeftAlone();
    void damagedPagesThrow();

private:
    test::TestEnvironment env;
    QString large;
    QString small;
};

void IndexPagesTest::initTestCase()
{
    // Long URLs spill onto overflow pages (beyond about 1,000 bytes on 4 KB
    // pages, 8,000 on 32 KB ones), some of them in interior pages; NULLs,
    // texts in other letter case, an empty text and a BLOB.
    std::string changes = "UPDATE WWW SET 対象URL = NULL WHERE rowid % 53 = 0;"
                          "UPDATE WWW SET ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ = NULL WHERE rowid % 71 = 0;"
                          "UPDATE WWW SET 対象URL = '' WHERE rowid = 3;"
                          "UPDATE WWW SET 対象URL = CAST('/blob' AS BLOB) WHERE rowid = 4;"
                          "UPDATE WWW SET 対象URL = '/long/' || lower(hex(randomblob(600 + rowid % 9000)))"
                          " WHERE rowid % 7 = 0;"
                          "UPDATE WWW SET 対象URL = upper(対象URL) WHERE rowid % 11 = 0;"
                          "UPDATE WWW SET 接続日時 = replace(接続日時, ' ', 'T') WHERE rowid % 13 = 0;"
                          "UPDATE WWW SET 接続日時 = replace(接続日時, ' ', 't') WHERE rowid % 17 = 0;"
                          "UPDATE WWW SET 接続日時 = '2023-07-01T09:00:00' WHERE rowid = 20;"
                          "UPDATE WWW SET 接続日時 = '2023-07-01t09:00:00' WHERE rowid = 21;";
    large = env.dir() + QStringLiteral("pages 32k.mdb");
    small = env.dir() + QStringLiteral("pages 4k.mdb");
    for (const QString &path : {large, small}) {
        test::MakeRandomFixture(path, 6000, 5);
        SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadWrite);
        // The statements run in order and overlap. Row 77 is a multiple of 7 and of 11, so it gets
        // a long URL of 6 + 2 * 677 = 1,360 characters and is then put into upper case. randomblob
        // has no seed, so the two files differ and so does each run; that is why expected entries
        // come from SQLite on the same file.
        ExecSql(db.get(), changes.c_str(), QStringLiteral("cannot change the fixture"));
        // In an existing database a new page size takes effect only when VACUUM rebuilds the file.
        if (path == small)
            ExecSql(db.get(), "PRAGMA page_size = 4096; VACUUM;", QStringLiteral("cannot change the page size"));
    }
}

void IndexPagesTest::entriesAsSqliteWalksThem_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("column");
    QTest::addColumn<TextBounds>("bounds");
    const QString url = QStringLiteral("対象URL");
    const QString client = QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ");
    const QString time = QStringLiteral("接続日時");
    for (const QString &file : {QStringLiteral("32k"), QStringLiteral("4k")}) {
        // The file's tag goes in front of each name, so the twelve ranges give 24 distinct rows
        // such as "4k, NULLs".
        const auto row = [&file](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(file + QStringLiteral(", ") + QLatin1String(name)));
        };
        row("every text") << file << url << TextBounds{};
        // The members of TextBounds are given in the order nulls, from, below.
        row("NULLs") << file << url << TextBounds{true, {}, {}};
        row("below a text") << file << url << TextBounds{false, {}, "/IMG"};
        row("between texts") << file << url << TextBounds{false, "/img/a.gif", "/LONG/8"};
        row("from a text") << file << url << TextBounds{false, "/long/8", {}};
        // The bound itself has 3,006 characters, more than a 4 KB page keeps of one entry.
        row("from a long text") << file << url << TextBounds{false, "/long/" + std::string(3000, 'a'), {}};
        // Not an empty range: SQLite sorts a BLOB after all texts, so the BLOB in row 4 belongs to
        // it.
        row("past every text") << file << url << TextBounds{false, "~", {}};
        // The lower bound lies above the upper one, so both sides must give no entries at all.
        row("an empty range") << file << url << TextBounds{false, "/b", "/a"};
        row("client addresses") << file << client << TextBounds{false, "B", {}};
        row("client NULLs") << file << client << TextBounds{true, {}, {}};
        // The time index orders by bytes.
        row("times") << file << time << TextBounds{};
        // "T" sorts before "_" by bytes, "t" after it.
        row("times in a range") << file << time << TextBounds{false, "2023-06-30 23", "2023-07-01_"};
    }
}

void IndexPagesTest::entriesAsSqliteWalksThem()
{
    QFETCH(QString, file);
    QFETCH(QString, column);
    QFETCH(TextBounds, bounds);
    TallySource source(file == QStringLiteral("4k") ? small : large);
    const Entries expected = WalkedBySqlite(source, column, bounds);
    const Entries read = ReadFromPages(source, column, bounds);
    // Comparing the sizes first shows a lost or repeated entry as two plain counts.
    QCOMPARE(read.size(), expected.size());
    QCOMPARE(read, expected);
}

// Each row names the SQL that alters a fresh fixture, none if empty, and the index for which Open
// must then return nothing.
void IndexPagesTest::leftToSqlite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("index");
    // Under write-ahead logging the newest pages may stand in the log and not yet in the main
    // file.
    QTest::newRow("write-ahead log") << QStringLiteral("PRAGMA journal_mode = WAL;") << QStringLiteral("対象URL");
    QTest::newRow("no such index") << QString() << QStringLiteral("ﾊﾟﾗﾒｰﾀ");
    QTest::newRow("two columns") << QStringLiteral("CREATE INDEX two ON WWW(対象URL, ｻｰﾋﾞｽ状態);")
                                 << QStringLiteral("two");
    QTest::newRow("partial") << QStringLiteral("CREATE INDEX part ON WWW(対象URL) WHERE ｻｰﾋﾞｽ状態 > '3';")
                             << QStringLiteral("part");
    // This index and the next hold the same single column but in another order, so bounds compared
    // in the usual order would cut them at the wrong place.
    QTest::newRow("descending") << QStringLiteral("CREATE INDEX down ON WWW(対象URL DESC);") << QStringLiteral("down");
    QTest::newRow("other collation") << QStringLiteral("CREATE INDEX trim ON WWW(対象URL COLLATE RTRIM);")
                                     << QStringLiteral("trim");
}

// A file or an index the reader does not know is left to SQLite, and the
// connection is left without a transaction.
void IndexPagesTest::leftToSqlite()
{
    QFETCH(QString, sql);
    QFETCH(QString, index);
    const QString path = env.dir() + QStringLiteral("other-%1.mdb").arg(QTest::currentDataTag());
    test::MakeRandomFixture(path, 200, 2);
    if (!sql.isEmpty()) {
        // The handle is closed at the end of the block. The journal mode is recorded in the file
        // itself, so it still holds when TallySource opens the path.
        SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadWrite);
        ExecSql(db.get(), sql.toUtf8().constData(), QStringLiteral("cannot change the fixture"));
    }
    TallySource source(path);
    QVERIFY(!IndexPages::Open(source.handle(), index));
    // Nonzero means that no transaction is open, so a refusal has to end whatever Open began.
    QVERIFY(sqlite3_get_autocommit(source.handle()) != 0);
}

// Within a read transaction the caller began, the pages are read in it, and
// the transaction stays the caller's.
void IndexPagesTest::callersTransactionLeftAlone()
{
    TallySource source(large);
    // A plain BEGIN is deferred: it takes no lock until the first read, which here happens inside
    // ReadFromPages.
    ExecSql(source.handle(), "BEGIN", QStringLiteral("cannot begin"));
    const Entries read = ReadFromPages(source, QStringLiteral("対象URL"), TextBounds{});
    QCOMPARE(read, WalkedBySqlite(source, QStringLiteral("対象URL"), TextBounds{}));
    // Zero means the transaction is still open. The state after it shows that reading did not turn
    // it into a write transaction.
    QCOMPARE(sqlite3_get_autocommit(source.handle()), 0);
    QCOMPARE(sqlite3_txn_state(source.handle(), "main"), SQLITE_TXN_READ);
    ExecSql(source.handle(), "COMMIT", QStringLiteral("cannot commit"));
}

// Bytes overwritten in the index's pages make a clear error or entries, never
// a read outside the pages.
void IndexPagesTest::damagedPagesThrow()
{
    const QString path = env.dir() + QStringLiteral("damaged.mdb");
    // The copy keeps the 4 KB pages of small, on which the offsets below rely.
    QFile::copy(small, path);
    qint64 root = 0;
    {
        TallySource source(path);
        source.forEachRow({QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = '対象URL'"), {}},
                          [&root](sqlite3_stmt *row) { root = sqlite3_column_int64(row, 0); });
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    int errors = 0;
    for (int round = 0; round < 40; ++round) {
        // Garbage over the root page and pages after it, at varying places.
        const qint64 at = (root - 1) * 4096 + (round * 1031) % (size - (root - 1) * 4096 - 64);
        file.seek(at);
        // Earlier damage is not undone, so it piles up from round to round. The bytes run from
        // 0x80 to 0xA7.
        file.write(QByteArray(16, char(0x80 + round)));
        // QFile buffers its writes; without the flush the connection opened next could still read
        // the old bytes.
        file.flush();
        TallySource source(path);
        // Wrong entries are accepted here and not compared. A refusal by Open counts as an error
        // too, because ReadFromPages turns it into a StepError.
        try {
            ReadFromPages(source, QStringLiteral("対象URL"), TextBounds{});
        } catch (const StepError &) {
            ++errors;
        }
        // The transaction must be over after an exception as well.
        QVERIFY(sqlite3_get_autocommit(source.handle()) != 0);
    }
    QVERIFY(errors > 0);
}

QTEST_GUILESS_MAIN(IndexPagesTest)
#include "IndexPagesTest.moc"
