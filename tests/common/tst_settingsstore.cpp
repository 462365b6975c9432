/*
 * Checks that settings survive being stored, fall back to defaults when absent or unusable, stay
 * separate by section and application, and reach the disk as a whole when batched. Stores are
 * mostly created afresh for reading, so a value has to pass from one object to another. One test
 * environment serves the whole class, so entries written by one test remain for later ones, and
 * tests of absent keys use names that are not written here.
 */
#include "common/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace quilvo;

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void absentKeyGivesDefault();
    void storeLiesUnderTestLocation();
    void readNumber_data();
    void readNumber();
    void readInt_data();
    void readInt();
    void deleteKeepsOtherSections();
    void applicationsAreSeparate();
    void batchReachesTheFileWhole();

private:
    quilvo::test::TestEnvironment m_env;
};

void TestSettingsStore::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Default.htm";
    // QSettings reads an unquoted comma in its INI format as a list separator, so text with commas
    // must be stored such that it returns as one string.
    QTest::newRow("comma list") << "htm,html,asp,pl,cgi";
    QTest::newRow("column names") << "ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,接続日時,ｻｰﾋﾞｽ状態,対象URL";
    QTest::newRow("surrounding spaces") << "  192.168.* ";
    QTest::newRow("windows directory") << "C:\\logs\\";
    // QSettings marks encoded values with a leading @, so ordinary text that starts this way has
    // to be escaped.
    QTest::newRow("at sign") << "@Variant(x)";
    QTest::newRow("fraction") << "1234.5";
    // A stored empty text must come back empty and not as the default, which is for absent keys.
    QTest::newRow("empty") << "";
}

void TestSettingsStore::roundTrip()
{
    QFETCH(QString, text);
    SettingsStore(kAnalyzerApplication).Write("Syukei", "HPc", text);
    QCOMPARE(SettingsStore(kAnalyzerApplication).Read("Syukei", "HPc", "default"), text);
}

void TestSettingsStore::absentKeyGivesDefault()
{
    const SettingsStore store(kAnalyzerApplication);
    QCOMPARE(store.Read("Settings", "NoSuchKey", "192.168.*"), QStringLiteral("192.168.*"));
    QCOMPARE(store.Read("NoSection", "Key"), QString());
}

// Walks the whole test directory for the file, so a store written elsewhere fails here, and the
// message then lists what was found.
void TestSettingsStore::storeLiesUnderTestLocation()
{
    SettingsStore(kAnalyzerApplication).Write("IPaddress", "PingIP", "127.0.0.1");
    QStringList files;
    QDirIterator it(m_env.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    QVERIFY2(files.contains(m_env.dir() + "settings/user/Quilvo/Quilvo(NCSA).conf"), qPrintable(files.join(' ')));
}

void TestSettingsStore::readNumber_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("value");
    QTest::newRow("fraction") << "1234.5" << 1234.5;
    QTest::newRow("whole") << "10410" << 10410.0;
    QTest::newRow("negative") << "-120" << -120.0;
    QTest::newRow("spaces around") << " 42 " << 42.0;
    QTest::newRow("not a number") << "abc" << 6800.0;
    QTest::newRow("number then text") << "12px" << 6800.0;
    QTest::newRow("empty") << "" << 6800.0;
    QTest::newRow("infinite") << "inf" << 6800.0;
}

void TestSettingsStore::readNumber()
{
    QFETCH(QString, stored);
    QFETCH(double, value);
    SettingsStore store(kAnalyzerApplication);
    store.Write("Settings", "MainHeight", stored);
    QCOMPARE(store.ReadNumber("Settings", "MainHeight", 6800.0), value);
    QCOMPARE(store.ReadNumber("Settings", "Absent", 6800.0), 6800.0);
}

void TestSettingsStore::readInt_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("value");
    QTest::newRow("whole") << "2" << 2;
    QTest::newRow("fraction truncated") << "1234.5" << 1234;
    QTest::newRow("negative fraction toward zero") << "-2.7" << -2;
    QTest::newRow("not a number") << "x" << 7;
    QTest::newRow("empty") << "" << 7;
    // Larger than the int maximum of 2147483647. Converting such a double to int is undefined in
    // C++, so the range has to be checked first.
    QTest::newRow("beyond int") << "99999999999" << 7;
}

void TestSettingsStore::readInt()
{
    QFETCH(QString, stored);
    QFETCH(int, value);
    SettingsStore store(kAnalyzerApplication);
    store.Write("Settings", "WinState", stored);
    QCOMPARE(store.ReadInt("Settings", "WinState", 7), value);
}

void TestSettingsStore::deleteKeepsOtherSections()
{
    SettingsStore store(kAnalyzerApplication);
    store.Write("Settings", "dataPath", "/logs/");
    store.Write("Settings", "OpenFlg", "0");
    store.Write("NotExt", "Flg", "2");
    store.Write("CSVList", "List0", "/out/a.csv");
    store.Delete("Settings");
    // An empty name must delete nothing. Passed on to QSettings::remove at the top level, it would
    // clear every section, and the last two comparisons would fail.
    store.Delete("");
    const SettingsStore reread(kAnalyzerApplication);
    QCOMPARE(reread.Read("Settings", "dataPath", "none"), QStringLiteral("none"));
    QCOMPARE(reread.Read("Settings", "OpenFlg", "1"), QStringLiteral("1"));
    QCOMPARE(reread.Read("NotExt", "Flg"), QStringLiteral("2"));
    QCOMPARE(reread.Read("CSVList", "List0"), QStringLiteral("/out/a.csv"));
}

void TestSettingsStore::applicationsAreSeparate()
{
    SettingsStore(kAnalyzerApplication).Write("Settings", "Shared", "analyzer");
    SettingsStore(kConverterApplication).Write("Settings", "Shared", "converter");
    QCOMPARE(SettingsStore(kAnalyzerApplication).Read("Settings", "Shared"), QStringLiteral("analyzer"));
    QCOMPARE(SettingsStore(kConverterApplication).Read("Settings", "Shared"), QStringLiteral("converter"));
}

// A section rewritten inside a batch (nested, as a window's batch holds a
// list's) reaches the file only when the outermost batch ends: a crash before
// that leaves the old section on disk, never the cleared one.
void TestSettingsStore::batchReachesTheFileWhole()
{
    SettingsStore store(kAnalyzerApplication);
    store.Write("History", "URL0", "/old.htm");
    // Puts the old value on disk before the batch begins; without it the check inside the batch
    // would have nothing to find.
    QVERIFY(store.Sync());
    const QString file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quilvo"), kAnalyzerApplication)
            .fileName();
    // Reads the file anew on each call, past any value cached in memory. A file that cannot be
    // opened gives an empty text, so the check that the old value is gone counts only together
    // with the one that the new value is there.
    const auto onDisk = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    {
        // Both batches need names: an unnamed temporary would end at its own semicolon, and the
        // writes would no longer be grouped.
        const SettingsBatch window(store);
        {
            const SettingsBatch list(store);
            store.Delete("History");
            store.Write("History", "URL0", "/new.htm");
        }
        QVERIFY(onDisk().contains("/old.htm"));
        // Reads inside the batch already see the new value, although the file still holds the old
        // one.
        QCOMPARE(store.Read("History", "URL0"), QStringLiteral("/new.htm"));
    }
    QVERIFY(onDisk().contains("/new.htm"));
    QVERIFY(!onDisk().contains("/old.htm"));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
