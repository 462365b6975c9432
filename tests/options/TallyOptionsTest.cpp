// The tally options' rules: the extension list as boxes and free text, the
// home-page check, what the dialog opens with and what OK stores.
#include "analyzer/options/TallyOptions.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/state/ApplicationState.h"
#include "common/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QtTest>

using namespace quilvo;

using Groups = std::array<bool, kHomePageGroupCount>;
// Needed for the groups columns of the tables below. Unlisted trailing flags are false, so
// Groups{true} ticks the first box alone.
Q_DECLARE_METATYPE(Groups)

class TallyOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void getHpc_data();
    void getHpc();
    void homePageList_data();
    void homePageList();
    void chkopt_data();
    void chkopt();
    void loadMapsUnknownOptionsToTheFirst_data();
    void loadMapsUnknownOptionsToTheFirst();
    void saveKeepsStoresRebuildsAndConfirms();
};

// The list is cut at commas. A group is ticked when its items stand side by side in its own order,
// and what no group takes goes to others in its old order. Among the groups are htm,html at 0, asp
// at 1, pl,cgi at 2 and idc,htx at 5.
void TallyOptionsTest::getHpc_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QString>("others");
    QTest::newRow("default") << "htm,html,asp,pl,cgi" << Groups{true, true, true} << "";
    // Items are compared whole: aspx begins with asp but stays in the free text, which keeps it
    // from being stored later as asp.
    QTest::newRow("aspx is no asp") << "htm,html,aspx" << Groups{true} << "aspx";
    // The empty items vanish, asp ticks group 1 and shtml is left, without any stray comma around
    // it.
    QTest::newRow("empty items dropped") << ",,asp,,shtml," << Groups{false, true} << "shtml";
    QTest::newRow("group in reverse order") << "html,htm,cgi,pl" << Groups{} << "html,htm,cgi,pl";
    // Taking asp out leaves htm and html next to each other in the free text, but that does not
    // tick group 0, since they were apart in the list itself.
    QTest::newRow("group items apart") << "htm,asp,html" << Groups{false, true} << "htm,html";
    QTest::newRow("case-sensitive") << "HTM,HTML,Asp" << Groups{} << "HTM,HTML,Asp";
    // Nothing is trimmed. The items are "htm", " html" and "asp ", so neither group 0 nor group 1
    // matches, and the text comes back with its spaces.
    QTest::newRow("spaces keep an item apart") << "htm, html,asp " << Groups{} << "htm, html,asp ";
    // Groups are found wherever they stand in the list; only x and y belong to none and remain in
    // their order.
    QTest::newRow("every group, out of order, extras kept in order")
        << "idc,htx,x,bat,cmd,exe,com,pl,cgi,asp,htm,html,y" << Groups{true, true, true, true, true, true} << "x,y";
    // A group is taken once. The second asp goes to the free text, so a repeated item is not lost.
    QTest::newRow("a second run stays free") << "asp,asp" << Groups{false, true} << "asp";
    QTest::newRow("empty") << "" << Groups{} << "";
}

void TallyOptionsTest::getHpc()
{
    QFETCH(QString, list);
    const HomePageChoice choice = GetHPc(list);
    QTEST(choice.groups, "groups");
    QTEST(choice.others, "others");
}

// The opposite direction of GetHPc: the ticked groups are written first in box order, followed by
// the free text.
void TallyOptionsTest::homePageList_data()
{
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QString>("others");
    QTest::addColumn<QString>("list");
    // Commas at the ends of the free text are removed before joining, so ",shtml," becomes "shtml"
    // and only one comma separates it from asp.
    QTest::newRow("typed with commas") << Groups{false, true} << ",shtml,"
                                       << "asp,shtml";
    QTest::newRow("groups in box order") << Groups{true, false, true, false, false, true} << ""
                                         << "htm,html,pl,cgi,idc,htx";
    // Only the outer commas are cut. The double comma inside stays in the stored list, and GetHPc
    // drops the empty item when it reads the list.
    QTest::newRow("free text alone") << Groups{} << "php,,jsp"
                                     << "php,,jsp";
    // Once its commas are cut the free text is empty, and then no separator may follow asp.
    QTest::newRow("commas only add nothing") << Groups{false, true} << ",,,"
                                             << "asp";
    // Cutting the outer commas of ", php ," leaves the spaces, because only commas are removed.
    QTest::newRow("inner spaces kept") << Groups{} << ", php ,"
                                       << " php ";
}

void TallyOptionsTest::homePageList()
{
    QFETCH(Groups, groups);
    QFETCH(QString, others);
    QTEST(HomePageList({groups, others}), "list");
}

// One ticked group or one non-blank character in the free text is enough. The last-box row fails
// if the check stops before group 5.
void TallyOptionsTest::chkopt_data()
{
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QString>("others");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("nothing") << Groups{} << "" << false;
    QTest::newRow("blanks only") << Groups{} << " \t " << false;
    QTest::newRow("last box") << Groups{false, false, false, false, false, true} << "" << true;
    QTest::newRow("typed extension") << Groups{} << "shtml" << true;
}

void TallyOptionsTest::chkopt()
{
    QFETCH(Groups, groups);
    QFETCH(QString, others);
    // The qualifier is needed: inside this class the plain name finds the test slot, which hides
    // the function under test.
    QTEST(quilvo::chkopt({groups, others}), "accepted");
}

// An exclusion option from 0 to 3 is shown as it is and other numbers as 0. A data target of 1
// means everything, and the other values tried, 0, 2 and -1, mean non-home pages.
void TallyOptionsTest::loadMapsUnknownOptionsToTheFirst_data()
{
    QTest::addColumn<int>("flg");
    QTest::addColumn<int>("dtc");
    QTest::addColumn<int>("shownFlg");
    QTest::addColumn<DataTallyTarget>("shownDtc");
    QTest::newRow("types, everything") << 2 << 1 << 2 << DataTallyTarget::Everything;
    QTest::newRow("non-home pages") << 3 << 0 << 3 << DataTallyTarget::NotHomePages;
    QTest::newRow("Flg above 3, DTc 2") << 4 << 2 << 0 << DataTallyTarget::NotHomePages;
    QTest::newRow("negative Flg") << -1 << -1 << 0 << DataTallyTarget::NotHomePages;
}

void TallyOptionsTest::loadMapsUnknownOptionsToTheFirst()
{
    QFETCH(int, flg);
    QFETCH(int, dtc);
    AnalyzerSettings settings;
    settings.flg = flg;
    settings.dtc = dtc;
    settings.hpc = QStringLiteral("asp,shtml");
    settings.typ = QStringLiteral("css,js");
    const TallyOptionValues values = LoadTallyOptions(settings);
    QTEST(values.exclusionMode, "shownFlg");
    QTEST(values.dataTarget, "shownDtc");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(values.homePages.groups, (Groups{false, true}));
    QCOMPARE(values.homePages.others, QStringLiteral("shtml"));
    QCOMPARE(values.excludedTypes, QStringLiteral("css,js"));
}

// One save is followed through its results: the settings in memory, the rebuilt exclusion list,
// the stored keys and the confirmation.
void TallyOptionsTest::saveKeepsStoresRebuildsAndConfirms()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    SettingsStore store(kAnalyzerApplication);
    AnalyzerSettings settings = AnalyzerSettings::Load(store, env.dir());
    ApplicationState state;
    TallyOptionValues values;
    values.defaultDocument0 = QStringLiteral(" index.html");
    values.defaultDocument1 = QStringLiteral("top.asp");
    // Group 1 and ",shtml," have to be joined to "asp,shtml" before anything is kept, since
    // memory, store and exclusion list all show that text.
    values.homePages = {Groups{false, true}, QStringLiteral(",shtml,")};
    values.dataTarget = DataTallyTarget::Everything;
    values.exclusionMode = 3;
    values.excludedTypes = QStringLiteral("css"); // kept although Flg is not 2
    SaveTallyOptions(values, settings, state, store);

    QCOMPARE(settings.hpc, QStringLiteral("asp,shtml"));
    QCOMPARE(settings.defHtml0, QStringLiteral(" index.html")); // as typed
    QCOMPARE(settings.dtc, 1);
    QCOMPARE(settings.flg, 3);
    // With option 3 the exclusion list is built from the home-page extensions just saved, each
    // with a dot in front, and the typed css plays no part in it.
    QCOMPARE(state.NotExtList.mode(), ExclusionMode::HomePages);
    QCOMPARE(state.NotExtList.items(), (QStringList{QStringLiteral(".asp"), QStringLiteral(".shtml")}));

    // Read through a new store object, so the values must have left the one that wrote them.
    const SettingsStore reread(kAnalyzerApplication);
    const QString syukei = QStringLiteral("Syukei");
    const QString notExt = QStringLiteral("NotExt");
    QCOMPARE(reread.Read(syukei, QStringLiteral("DefHtml0")), QStringLiteral(" index.html"));
    QCOMPARE(reread.Read(syukei, QStringLiteral("DefHtml1")), QStringLiteral("top.asp"));
    QCOMPARE(reread.Read(syukei, QStringLiteral("HPc")), QStringLiteral("asp,shtml"));
    QCOMPARE(reread.Read(syukei, QStringLiteral("DTc")), QStringLiteral("1"));
    QCOMPARE(reread.Read(notExt, QStringLiteral("Flg")), QStringLiteral("3"));
    QCOMPARE(reread.Read(notExt, QStringLiteral("Typ")), QStringLiteral("css"));
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].title, QStringLiteral("更新完了"));
    QCOMPARE(prompt.messages[0].icon, MsgIcon::Information);
}

QTEST_GUILESS_MAIN(TallyOptionsTest)
#include "TallyOptionsTest.moc"
