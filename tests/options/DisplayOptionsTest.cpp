// The display options' rules: what the dialog opens with, the standard
// private box, and what OK keeps in memory and stores.
#include "analyzer/options/DisplayOptions.h"
#include "analyzer/browse/ViewState.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/state/ApplicationState.h"
#include "common/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QtTest>

using namespace quilvo;

using Patterns = std::array<QString, 7>;
// The alias is needed because the macro takes a single argument and the comma in
// std::array<QString, 7> would split it in two. Both types must be known to QVariant, since QtTest
// keeps the columns of its data tables in it.
Q_DECLARE_METATYPE(Patterns)
Q_DECLARE_METATYPE(DisplayedFieldFlags)

class DisplayOptionsTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls a slot ending in _data first to fill the table, then runs the slot of the same
    // name once for each row. Neither runs unless it is a private slot here.
    void loadShowsMemory_data();
    void loadShowsMemory();
    void standardClick_data();
    void standardClick();
    void ryakuFieldFromTicks_data();
    void ryakuFieldFromTicks();
    void saveKeepsStoresAndConfirms();
    void serverTimeoutWithinRange_data();
    void serverTimeoutWithinRange();
};

void DisplayOptionsTest::loadShowsMemory_data()
{
    QTest::addColumn<QString>("ryakuField");
    QTest::addColumn<Patterns>("patterns");
    QTest::addColumn<DisplayedFieldFlags>("fields");
    QTest::addColumn<bool>("standard");
    // One pattern is given and the other six boxes stay empty strings. The default names tick
    // positions 0, 2, 4 and 6.
    QTest::newRow("defaults") << kDefaultRyakuField << Patterns{QStringLiteral("192.168.*")}
                              << DisplayedFieldFlags{true, false, true, false, true, false, true, false} << true;
    // Letter case does not matter; the standard pattern counts in any box.
    QTest::newRow("other case, standard in box 3")
        << QStringLiteral("ｸﾗｲｱﾝﾄipｱﾄﾞﾚｽ, 対象url, ﾊﾟﾗﾒｰﾀ")
        << Patterns{QStringLiteral("10.*"), {}, {}, QStringLiteral("192.168.*")}
        << DisplayedFieldFlags{true, false, false, false, false, false, true, true} << true;
    // An empty field text ticks nothing on load. The default names come in on the way back, when
    // no tick is turned into text (the last row of ryakuFieldFromTicks_data).
    QTest::newRow("no standard pattern") << QString() << Patterns{QStringLiteral("10.*"), QStringLiteral("172.16.*")}
                                         << DisplayedFieldFlags{} << false;
}

void DisplayOptionsTest::loadShowsMemory()
{
    QFETCH(QString, ryakuField);
    QFETCH(Patterns, patterns);
    AnalyzerSettings settings;
    settings.ryakuField = ryakuField;
    settings.openFlg = 0;
    settings.lineFeedTp = 2;
    ViewState view;
    view.PrivateAddressList = patterns;
    const DisplayOptionValues values = LoadDisplayOptions(settings, view);
    // QTEST compares with the column of the current row by its name, so the expected values need
    // no QFETCH.
    QTEST(values.fields, "fields");
    QTEST(values.standardPrivate, "standard");
    QCOMPARE(values.patterns, patterns); // ticking the standard box on load changes no box
    QCOMPARE(values.openAtStart, false);
    QCOMPARE(values.lineFeedType, 2);
}

void DisplayOptionsTest::standardClick_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("tick replaces another pattern") << true << "10.*"
                                                   << "192.168.*";
    QTest::newRow("tick fills an empty box") << true << ""
                                             << "192.168.*";
    QTest::newRow("tick keeps a box holding it") << true << "192.168.*"
                                                 << "192.168.*";
    QTest::newRow("untick clears the standard pattern") << false << "192.168.*"
                                                        << "";
    // The box is matched by what it contains, not by equality, and is emptied as a whole: the
    // spaces around the pattern go too.
    QTest::newRow("untick clears a box containing it") << false << " 192.168.* "
                                                       << "";
    QTest::newRow("untick keeps another pattern") << false << "10.*"
                                                  << "10.*";
}

void DisplayOptionsTest::standardClick()
{
    QFETCH(bool, ticked);
    QFETCH(QString, before);
    QTEST(FirstPatternAfterStandardClick(ticked, before), "after");
}

void DisplayOptionsTest::ryakuFieldFromTicks_data()
{
    QTest::addColumn<DisplayedFieldFlags>("fields");
    QTest::addColumn<QString>("text");
    // Ticks at 1, 3 and 7 give the second, fourth and eighth name, joined in the order of the list
    // with no separator at the end.
    QTest::newRow("list order, comma and space")
        << DisplayedFieldFlags{false, true, false, true, false, false, false, true}
        << QStringLiteral("ﾕｰｻﾞ名, 送信ﾊﾞｲﾄ, ﾊﾟﾗﾒｰﾀ");
    // Six flags are given and the last two are false, so position 5 alone is ticked.
    QTest::newRow("one name") << DisplayedFieldFlags{false, false, false, false, false, true}
                              << QStringLiteral("操作内容");
    QTest::newRow("none gives the default") << DisplayedFieldFlags{} << kDefaultRyakuField;
}

void DisplayOptionsTest::ryakuFieldFromTicks()
{
    QFETCH(DisplayedFieldFlags, fields);
    QTEST(RyakuFieldFromTicks(fields), "text");
}

void DisplayOptionsTest::saveKeepsStoresAndConfirms()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    SettingsStore store(kAnalyzerApplication);
    AnalyzerSettings settings = AnalyzerSettings::Load(store, env.dir());
    // The choice goes into the settings and not into values.lineFeedType, because the dialog puts
    // it there at the click. The save must then store this 1.
    settings.lineFeedTp = 1; // chosen in the dialog before OK
    ApplicationState state;
    ViewState view;
    DisplayOptionValues values;
    values.openAtStart = false;
    values.fields = {false, false, true, false, false, false, true, false};
    // Spaces and a tab around the patterns check the trimming. The four boxes not named here are
    // empty.
    values.patterns = {QStringLiteral("  10.*  "), QString(), QStringLiteral("\t172.16.*")};
    SaveDisplayOptions(values, settings, state, view, store);

    const QString ryaku = QStringLiteral("接続日時, 対象URL");
    QCOMPARE(settings.ryakuField, ryaku);
    QCOMPARE(state.DisplayedFields, values.fields);
    // The same trimmed list must turn up in three places: the view that is in use, the settings in
    // memory and the store.
    const Patterns trimmed{QStringLiteral("10.*"), QString(), QStringLiteral("172.16.*")};
    QCOMPARE(view.PrivateAddressList, trimmed);
    QCOMPARE(settings.privateIp, trimmed);
    QCOMPARE(settings.openFlg, 0);

    // A second store object reads the values back, so a value that was kept just in the first one
    // would not pass.
    const SettingsStore reread(kAnalyzerApplication);
    QCOMPARE(reread.Read(QStringLiteral("FieldItem"), QStringLiteral("RyakuField")), ryaku);
    QCOMPARE(reread.Read(QStringLiteral("Settings"), QStringLiteral("LineFeedTp")), QStringLiteral("1"));
    QCOMPARE(reread.Read(QStringLiteral("Settings"), QStringLiteral("OpenFlg")), QStringLiteral("0"));
    // The fallback "absent" tells a key stored with an empty text from a key never written. Boxes
    // 1 and 3 to 6 are empty and must still be written, or an old pattern would stay in the store.
    for (int i = 0; i < 7; ++i) {
        const QString key = QStringLiteral("IP%1").arg(i);
        QCOMPARE(reread.Read(QStringLiteral("PrivateIP"), key, QStringLiteral("absent")), trimmed[std::size_t(i)]);
    }
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].title, QStringLiteral("更新完了"));
    QCOMPARE(prompt.messages[0].text, QStringLiteral("新しい設定は、次回呼出から有効です。"));
    QCOMPARE(prompt.messages[0].icon, MsgIcon::Information);
    QCOMPARE(prompt.messages[0].buttons, MsgButtons::Ok);
}

// The server's read timeout: what OK stores stays within 1 s .. 1 h, and a
// stored value outside that, or no number, loads as its nearest or the default.
void DisplayOptionsTest::serverTimeoutWithinRange_data()
{
    // Each row holds two separate checks: typed becomes kept through the save, and stored becomes
    // loaded through the load. In the row "above", 99999 is kept as 3600, and 86400 in the store
    // loads as 3600.
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("loaded");
    QTest::newRow("in range") << 45 << 45 << QStringLiteral("45") << 45;
    QTest::newRow("below") << 0 << 1 << QStringLiteral("-5") << 1;
    QTest::newRow("above") << 99999 << 3600 << QStringLiteral("86400") << 3600;
    // Text that is no number loads as the default 30, not as one of the two limits.
    QTest::newRow("no number stored") << 30 << 30 << QStringLiteral("soon") << 30;
}

void DisplayOptionsTest::serverTimeoutWithinRange()
{
    QFETCH(int, typed);
    QFETCH(int, kept);
    QFETCH(QString, stored);
    QFETCH(int, loaded);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    SettingsStore store(kAnalyzerApplication);
    AnalyzerSettings settings = AnalyzerSettings::Load(store, env.dir());
    // A store without the key gives the default, which the dialog values must then show as well.
    QCOMPARE(settings.serverTimeout, 30);
    ApplicationState state;
    ViewState view;
    DisplayOptionValues values = LoadDisplayOptions(settings, view);
    QCOMPARE(values.serverTimeout, 30);
    // The typed number goes into the save as it is, so the limits have to be applied there: 0 must
    // reach both the settings and the store as 1.
    values.serverTimeout = typed;
    SaveDisplayOptions(values, settings, state, view, store);
    QCOMPARE(settings.serverTimeout, kept);
    QCOMPARE(SettingsStore(kAnalyzerApplication).Read(QStringLiteral("Settings"), QStringLiteral("ServerTimeout")),
             QString::number(kept));
    // This writes past the dialog and its limits, replacing what the save stored, so the load has
    // to correct the value by itself.
    store.Write(QStringLiteral("Settings"), QStringLiteral("ServerTimeout"), stored);
    QCOMPARE(AnalyzerSettings::Load(store, env.dir()).serverTimeout, loaded);
}

// The rules need no widgets, so a core application is enough. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(DisplayOptionsTest)
#include "DisplayOptionsTest.moc"
