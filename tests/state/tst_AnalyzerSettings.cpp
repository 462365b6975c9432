// The analyzer's settings keys: defaults, what the shutdown writes, number forms.
#include "analyzer/state/AnalyzerSettings.h"
#include "common/SettingsStore.h"
#include "support/TestEnvironment.h"
#include <QtTest>
#include <functional>

using namespace quilvo;

using Field = std::function<double(const AnalyzerSettings &)>;
// Qt must know Field as a metatype before a data table can hold it: addColumn and QFETCH below
// carry the accessor inside a QVariant.
Q_DECLARE_METATYPE(Field)

namespace {
// Load gets this folder as its second argument, and dataPath, dataPath2 and csvPath fall back to
// it unchanged, trailing slash included.
const QString kAppDir = QStringLiteral("/opt/quilvo/");
}

// Each test sets up its own environment and store, puts raw text or a changed AnalyzerSettings
// into it, and checks the outcome through a new Load, ReadList or store.Read. The default values
// checked in the first test are the ones the later tests count on when a key is missing or
// unreadable.
class TestAnalyzerSettings : public QObject {
    Q_OBJECT
private slots:
    void emptyStoreGivesEveryDefault();
    void shutdownWritesItsKeysOnly();
    void maximisedShutdownKeepsPlacement();
    void placementKeepsFraction();
    void nonNumericTextGivesDefault_data();
    void nonNumericTextGivesDefault();
    void readListSkipsEmptyEntries();
    void writeListDropsStaleEntries();
};

void TestAnalyzerSettings::emptyStoreGivesEveryDefault()
{
    // Declared before the store, so it is in place when the store is constructed and is destroyed
    // after it.
    test::TestEnvironment env;
    const SettingsStore store(kAnalyzerApplication);
    const AnalyzerSettings s = AnalyzerSettings::Load(store, kAppDir);
    QCOMPARE(s.winState, 0);
    QCOMPARE(s.mainLeft, 1000.0);
    QCOMPARE(s.mainTop, 1000.0);
    QCOMPARE(s.mainWidth, 10410.0);
    QCOMPARE(s.mainHeight, 6800.0);
    QCOMPARE(s.dataPath, kAppDir);
    QCOMPARE(s.dataPath2, kAppDir);
    QCOMPARE(s.csvPath, kAppDir);
    QCOMPARE(s.openFlg, 1);
    QCOMPARE(s.cWinSize, 2);
    QCOMPARE(s.prnBackC, 1);
    QCOMPARE(s.lineFeedTp, 0);
    QCOMPARE(s.fileTypInd, 1);
    QCOMPARE(s.accessViewFlg, 0);
    QCOMPARE(s.ryakuField, QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,接続日時,ｻｰﾋﾞｽ状態,対象URL"));
    QCOMPARE(s.siteiIp, QStringLiteral("192.168.*"));
    QCOMPARE(s.pingIp, QStringLiteral("127.0.0.1"));
    QCOMPARE(s.privateIp[0], QStringLiteral("192.168.*"));
    // Only slot 0 has a default address. The bound comes from the container, so the check follows
    // a change in the number of slots.
    for (std::size_t i = 1; i < s.privateIp.size(); ++i)
        QVERIFY2(s.privateIp[i].isEmpty(), qPrintable(QStringLiteral("IP%1").arg(i)));
    QCOMPARE(s.defHtml0, QStringLiteral("Default.htm"));
    // QString compares null and empty as equal, so either form passes here.
    QCOMPARE(s.defHtml1, QString());
    QCOMPARE(s.hpc, QStringLiteral("htm,html,asp,pl,cgi"));
    QCOMPARE(s.dtc, 0);
    QCOMPARE(s.flg, 0);
    QCOMPARE(s.typ, QString());
}

void TestAnalyzerSettings::shutdownWritesItsKeysOnly()
{
    test::TestEnvironment env;
    SettingsStore store(kAnalyzerApplication);
    AnalyzerSettings s = AnalyzerSettings::Load(store, kAppDir);
    // The values set from here on differ from the defaults, for example 15 against 1000 for
    // mainLeft. A key the shutdown failed to write would therefore show up as its default after
    // the reload.
    s.mainLeft = 15;
    s.mainTop = 30;
    s.mainWidth = 9000;
    s.mainHeight = 7000;
    s.dataPath = QStringLiteral("/logs/");
    s.dataPath2 = QStringLiteral("/saved/");
    s.csvPath = QStringLiteral("/csv/");
    s.cWinSize = 0;
    s.prnBackC = 0;
    s.fileTypInd = 2;
    s.accessViewFlg = 1;
    s.siteiIp = QStringLiteral("10.*");
    s.pingIp = QStringLiteral("10.0.0.1");
    // Written by the option dialogs, never by the shutdown.
    s.openFlg = 0;
    s.lineFeedTp = 2;
    s.hpc = QStringLiteral("htm");
    s.flg = 3;
    s.StoreAtShutdown(store);

    // The check needs a second Load: s still holds the assigned values whether or not they reached
    // the store.
    const AnalyzerSettings back = AnalyzerSettings::Load(store, kAppDir);
    QCOMPARE(back.winState, 0);
    QCOMPARE(back.mainLeft, 15.0);
    QCOMPARE(back.mainTop, 30.0);
    QCOMPARE(back.mainWidth, 9000.0);
    QCOMPARE(back.mainHeight, 7000.0);
    QCOMPARE(back.dataPath, s.dataPath);
    QCOMPARE(back.dataPath2, s.dataPath2);
    QCOMPARE(back.csvPath, s.csvPath);
    QCOMPARE(back.cWinSize, 0);
    QCOMPARE(back.prnBackC, 0);
    QCOMPARE(back.fileTypInd, 2);
    QCOMPARE(back.accessViewFlg, 1);
    QCOMPARE(back.siteiIp, s.siteiIp);
    QCOMPARE(back.pingIp, s.pingIp);
    // From here on the defaults must come back, although s held 0, 2, "htm" and 3 when it was
    // stored.
    QCOMPARE(back.openFlg, 1);
    QCOMPARE(back.lineFeedTp, 0);
    QCOMPARE(back.hpc, QStringLiteral("htm,html,asp,pl,cgi"));
    QCOMPARE(back.flg, 0);
}

void TestAnalyzerSettings::maximisedShutdownKeepsPlacement()
{
    test::TestEnvironment env;
    SettingsStore store(kAnalyzerApplication);
    // One placement key exists beforehand and MainWidth does not, so the test covers both an old
    // value being overwritten and a new key being created.
    store.Write(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("450"));
    AnalyzerSettings s = AnalyzerSettings::Load(store, kAppDir);
    // With winState 2 the shutdown writes the state itself but leaves the placement keys alone.
    // With 0, as in the test above, it writes them too.
    s.winState = 2;
    s.mainLeft = 0;
    s.mainWidth = 20000;
    s.StoreAtShutdown(store);
    QCOMPARE(store.Read(QStringLiteral("Settings"), QStringLiteral("WinState")), QStringLiteral("2"));
    QCOMPARE(store.Read(QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("450"));
    // The third argument is what Read returns for a missing key. Getting it back proves that
    // neither 20000 nor the default 10410 was written.
    QCOMPARE(store.Read(QStringLiteral("Settings"), QStringLiteral("MainWidth"), QStringLiteral("absent")),
             QStringLiteral("absent"));
}

void TestAnalyzerSettings::placementKeepsFraction()
{
    test::TestEnvironment env;
    SettingsStore store(kAnalyzerApplication);
    store.Write(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1234.5"));
    AnalyzerSettings s = AnalyzerSettings::Load(store, kAppDir);
    QCOMPARE(s.mainLeft, 1234.5);
    // A whole number must be stored without a decimal part, as "1000", while 1234.5 keeps its
    // fraction in the same run.
    s.mainTop = 1000;
    s.StoreAtShutdown(store);
    QCOMPARE(store.Read(QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("1234.5"));
    QCOMPARE(store.Read(QStringLiteral("Settings"), QStringLiteral("MainTop")), QStringLiteral("1000"));
}

void TestAnalyzerSettings::nonNumericTextGivesDefault_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // The accessor travels with the row, so one test body can check any field. Returning double
    // lets int and double settings share the expected column.
    QTest::addColumn<Field>("field");
    QTest::addColumn<double>("expected");
    // The values are streamed in the order of the addColumn calls above; a new column needs its
    // place in both.
    auto row = [](const char *name, const char *section, const char *key, const char *text, Field field,
                  double expected) {
        QTest::newRow(name) << QString::fromLatin1(section) << QString::fromLatin1(key) << QString::fromLatin1(text)
                            << field << expected;
    };
    row(
        "WinState word", "Settings", "WinState", "max", [](const AnalyzerSettings &s) { return s.winState; }, 0);
    // Empty text counts as no number: the result is the default 1000, not 0.
    row(
        "MainLeft empty", "Settings", "MainLeft", "", [](const AnalyzerSettings &s) { return s.mainLeft; }, 1000);
    row(
        "MainWidth letters", "Settings", "MainWidth", "wide", [](const AnalyzerSettings &s) { return s.mainWidth; },
        10410);
    // The whole text has to be a number. Reading only up to the comma would give 6 instead of the
    // default 6800.
    row(
        "MainHeight comma", "Settings", "MainHeight", "6,800", [](const AnalyzerSettings &s) { return s.mainHeight; },
        6800);
    row(
        "OpenFlg word", "Settings", "OpenFlg", "yes", [](const AnalyzerSettings &s) { return s.openFlg; }, 1);
    row(
        "CWinSize word", "Settings", "CWinSize", "big", [](const AnalyzerSettings &s) { return s.cWinSize; }, 2);
    row(
        "PrnBackC word", "Settings", "PrnBackC", "on", [](const AnalyzerSettings &s) { return s.prnBackC; }, 1);
    row(
        "FileTypInd word", "Settings", "FileTypInd", "*.log", [](const AnalyzerSettings &s) { return s.fileTypInd; },
        1);
    // The word "True" is not taken as 1; the flag keeps its default 0.
    row(
        "AccessViewFlg word", "Settings", "AccessViewFlg", "True",
        [](const AnalyzerSettings &s) { return s.accessViewFlg; }, 0);
    row(
        "DTc word", "Syukei", "DTc", "x", [](const AnalyzerSettings &s) { return s.dtc; }, 0);
    row(
        "Flg word", "NotExt", "Flg", "images", [](const AnalyzerSettings &s) { return s.flg; }, 0);
}

void TestAnalyzerSettings::nonNumericTextGivesDefault()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(Field, field);
    QFETCH(double, expected);
    test::TestEnvironment env;
    SettingsStore store(kAnalyzerApplication);
    // Only the row's key is written, as raw text, so Load meets it just as it would meet a
    // hand-edited value.
    store.Write(section, key, text);
    QCOMPARE(field(AnalyzerSettings::Load(store, kAppDir)), expected);
}

void TestAnalyzerSettings::readListSkipsEmptyEntries()
{
    test::TestEnvironment env;
    SettingsStore store(kAnalyzerApplication);
    const QString section = QLatin1String(settings::kTargetUrl0);
    store.Write(section, QStringLiteral("URL0"), QStringLiteral("/a.htm"));
    // URL1 is empty and URL2 is never written. Neither may end the scan, because URL3 still has to
    // be found.
    store.Write(section, QStringLiteral("URL1"), QString());
    store.Write(section, QStringLiteral("URL3"), QStringLiteral("/b.htm"));
    // A limit of 10 covers the indexes 0 to 9, so this entry lies just past the end.
    store.Write(section, QStringLiteral("URL10"), QStringLiteral("/beyond.htm"));
    // The gaps are closed: the value of URL3 becomes the second element.
    QCOMPARE(ReadList(store, section, QStringLiteral("URL"), 10), QStringList({"/a.htm", "/b.htm"}));
}

void TestAnalyzerSettings::writeListDropsStaleEntries()
{
    test::TestEnvironment env;
    SettingsStore store(kAnalyzerApplication);
    const QString section = QLatin1String(settings::kCsvList);
    WriteList(store, section, QStringLiteral("List"), {"a.csv", "b.csv", "c.csv", "d.csv"});
    // The second list is shorter. If the old entries stayed, c.csv and d.csv would still be read
    // after the two new ones.
    WriteList(store, section, QStringLiteral("List"), {"e.csv", "a.csv"});
    QCOMPARE(ReadList(store, section, QStringLiteral("List"), 10), QStringList({"e.csv", "a.csv"}));
    // Numbering starts at 0, and the order of the list is the order of the keys.
    QCOMPARE(store.Read(section, QStringLiteral("List0")), QStringLiteral("e.csv"));
    // Other sections stay.
    store.Write(QStringLiteral("NotExt"), QStringLiteral("Flg"), QStringLiteral("2"));
    // Rewriting the list may clear old entries in its own section only; the Flg value just written
    // under NotExt must survive.
    WriteList(store, section, QStringLiteral("List"), {"f.csv"});
    QCOMPARE(ReadList(store, section, QStringLiteral("List"), 10), QStringList({"f.csv"}));
    QCOMPARE(store.Read(QStringLiteral("NotExt"), QStringLiteral("Flg")), QStringLiteral("2"));
    // An empty list writes nothing: what another window wrote there stays.
    WriteList(store, section, QStringLiteral("List"), {});
    // A caller therefore cannot clear a stored list by passing an empty one.
    QCOMPARE(ReadList(store, section, QStringLiteral("List"), 10), QStringList({"f.csv"}));
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestAnalyzerSettings)
#include "tst_AnalyzerSettings.moc"
