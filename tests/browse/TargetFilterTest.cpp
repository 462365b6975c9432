/*
 * Checks how a URL choice, typed text and three settings become an SQL condition on the target
 * URL, and how typed URLs are remembered for each window. Patterns travel as bound values while
 * the condition text holds only placeholders, so the tables compare both parts. The history tests
 * first cover the list in memory and then a full trip through SettingsStore, where every window
 * has its own section.
 */
#include "analyzer/browse/TargetFilter.h"
#include "analyzer/browse/TargetUrlHistory.h"
#include "common/SettingsStore.h"
#include "support/TestEnvironment.h"
#include <QtTest>

using namespace quilvo;

// Both enums are table columns, so QVariant has to be able to hold them.
Q_DECLARE_METATYPE(quilvo::TargetUrlChoice)
Q_DECLARE_METATYPE(quilvo::TargetUrlWindow)

class TargetFilterTest : public QObject {
    Q_OBJECT
private slots:
    void conditions_data();
    void conditions();
    void choices();
    void remember_data();
    void remember();
    void storedPerWindow_data();
    void storedPerWindow();

private:
    test::TestEnvironment env;
};

void TargetFilterTest::conditions_data()
{
    QTest::addColumn<TargetUrlChoice>("choice");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("defHtml0");
    QTest::addColumn<QString>("defHtml1");
    QTest::addColumn<QString>("hpc");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("values");

    const auto dd = TargetUrlChoice::DefaultDocument;
    // The name gets a leading star, so Default.htm matches at the end of a URL in any directory.
    QTest::newRow("one default name") << dd << ""
                                      << "Default.htm"
                                      << ""
                                      << ""
                                      << "対象URL like ?" << QVariantList{"*Default.htm"};
    // Two names are joined with OR inside brackets, which keep the pair together when another
    // condition is added with AND.
    QTest::newRow("two default names") << dd << ""
                                       << "Default.htm"
                                       << "index.html"
                                       << ""
                                       << "(対象URL like ? OR 対象URL like ?)"
                                       << QVariantList{"*Default.htm", "*index.html"};
    // An empty first name is skipped, not turned into a bare "*" that would match everything. One
    // remaining pattern needs no brackets.
    QTest::newRow("second name only") << dd << ""
                                      << ""
                                      << "index.html"
                                      << ""
                                      << "対象URL like ?" << QVariantList{"*index.html"};
    // Without names the condition is empty, which means no filtering. The extension list "htm"
    // plays no part in this choice.
    QTest::newRow("no default name") << dd << ""
                                     << ""
                                     << ""
                                     << "htm"
                                     << "" << QVariantList{};
    // The list is split at commas and empty pieces are dropped: "htm,,asp" gives *.htm and *.asp,
    // not a third pattern "*.".
    QTest::newRow("home page") << TargetUrlChoice::HomePage << ""
                               << ""
                               << ""
                               << "htm,,asp"
                               << "(対象URL like ? OR 対象URL like ?)" << QVariantList{"*.htm", "*.asp"};
    // Data is the complement of the home page choice: the same kind of OR list with Not in front,
    // so a URL has to miss every extension.
    QTest::newRow("data")
        << TargetUrlChoice::Data << ""
        << ""
        << ""
        << "htm,html,asp,pl,cgi"
        << "Not (対象URL like ? OR 対象URL like ? OR 対象URL like ? OR 対象URL like ? OR 対象URL like ?)"
        << QVariantList{"*.htm", "*.html", "*.asp", "*.pl", "*.cgi"};
    QTest::newRow("home page, no extension") << TargetUrlChoice::HomePage << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "" << QVariantList{};
    // A lone comma leaves no extension. The result has to be an empty condition, as "Not ()" would
    // not be valid SQL.
    QTest::newRow("data, no extension") << TargetUrlChoice::Data << ""
                                        << ""
                                        << ""
                                        << ","
                                        << "" << QVariantList{};
    // Typed text, default names and extensions are all filled in here to show that this choice
    // ignores them.
    QTest::newRow("all URLs") << TargetUrlChoice::AllUrls << "/x"
                              << "Default.htm"
                              << ""
                              << "htm"
                              << "" << QVariantList{};
    const auto su = TargetUrlChoice::SpecifiedUrl;
    // Outer blanks are trimmed, but the pattern gets no star of its own, so it has to match the
    // whole URL.
    QTest::newRow("specified") << su << " /cgi-bin/* "
                               << ""
                               << ""
                               << ""
                               << "対象URL like ?" << QVariantList{"/cgi-bin/*"};
    // NOT is recognised in any letter case, and all the blanks after it are dropped: three here,
    // leaving *.gif.
    QTest::newRow("NOT *.gif") << su << "nOt   *.gif"
                               << ""
                               << ""
                               << ""
                               << "対象URL not like ?" << QVariantList{"*.gif"};
    // Without a blank after it, NOT is an ordinary part of the pattern.
    QTest::newRow("NOT without space") << su << "NOT*.gif"
                                       << ""
                                       << ""
                                       << ""
                                       << "対象URL like ?" << QVariantList{"NOT*.gif"};
    // Only a NOT at the very front negates; here a slash comes before it.
    QTest::newRow("NOT inside") << su << "/NOT /x"
                                << ""
                                << ""
                                << ""
                                << "対象URL like ?" << QVariantList{"/NOT /x"};
    // The quote and everything after it stay in the bound value, and the SQL text is the same as
    // for any other pattern.
    QTest::newRow("quote") << su << "/it's' OR 1=1 --"
                           << ""
                           << ""
                           << ""
                           << "対象URL like ?" << QVariantList{"/it's' OR 1=1 --"};
    // Blank input still gives a condition, with an empty pattern, unlike the other choices, where
    // having no pattern removes the filter.
    QTest::newRow("empty") << su << "  "
                           << ""
                           << ""
                           << ""
                           << "対象URL like ?" << QVariantList{""};
}

void TargetFilterTest::conditions()
{
    QFETCH(TargetUrlChoice, choice);
    QFETCH(QString, typed);
    QFETCH(QString, defHtml0);
    QFETCH(QString, defHtml1);
    QFETCH(QString, hpc);
    QFETCH(QString, text);
    QFETCH(QVariantList, values);
    // The braces follow the order of the settings members: first default name, second default
    // name, then the extension list.
    const SqlCondition condition = TargetFilter(choice, typed, {defHtml0, defHtml1, hpc});
    QCOMPARE(condition.text, text);
    QCOMPARE(condition.values, values);
}

void TargetFilterTest::choices()
{
    // Positions and texts go together: TargetChoiceAt reads the index of this list, so reordering
    // one without the other would select the wrong choice.
    QCOMPARE(TargetChoiceTexts(), (QStringList{"ﾃﾞﾌｫﾙﾄﾄﾞｷｭﾒﾝﾄ", "ﾎｰﾑﾍﾟｰｼﾞ", "ﾃﾞｰﾀ", "全URL", "指定URL"}));
    QCOMPARE(TargetChoiceAt(4), TargetUrlChoice::SpecifiedUrl);
    // An index of -1, as Qt combo boxes report when nothing is selected, falls back to no
    // filtering.
    QCOMPARE(TargetChoiceAt(-1), TargetUrlChoice::AllUrls);
    QCOMPARE(TargetUrlTooltip(),
             QStringLiteral(
                 "'?' や '*' のﾜｲﾙﾄﾞｶｰﾄﾞが使用できます。\r\n先頭に 'NOT' を付けると「それを除く」検索が可能です。"));
}

void TargetFilterTest::remember_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");

    // Ten entries is the full size, so one more has to push one out.
    const QStringList ten{"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"};
    QTest::newRow("into empty") << QStringList{} << "/x" << QStringList{"/x"};
    QTest::newRow("new goes first") << QStringList{"/b", "/c"} << "/a" << QStringList{"/a", "/b", "/c"};
    // Comparison ignores case. A known URL is neither moved to the front nor respelled: "/a/X"
    // leaves "/A/x" in second place.
    QTest::newRow("known in other case keeps order")
        << QStringList{"/b", "/A/x", "/c"} << "/a/X" << QStringList{"/b", "/A/x", "/c"};
    // The new entry goes in front and a9, the last one, is dropped.
    QTest::newRow("eleventh pushes out the oldest")
        << ten << "new" << QStringList{"new", "a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"};
    // A known URL pushes nothing out even when the list is full; "A9" is found as a9.
    QTest::newRow("full, known") << ten << "A9" << ten;
    // Empty text is remembered like any other entry.
    QTest::newRow("empty text") << QStringList{"/b"} << "" << QStringList{"", "/b"};
}

void TargetFilterTest::remember()
{
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    TargetUrlHistory history(before);
    history.Remember(text);
    QCOMPARE(history.entries(), after);
}

void TargetFilterTest::storedPerWindow_data()
{
    QTest::addColumn<TargetUrlWindow>("window");
    QTest::addColumn<QString>("section");
    // The section names are stored keys and follow neither the order of these rows nor one
    // pattern, as the last has no digit. Renaming one would lose that window's saved history.
    QTest::newRow("list") << TargetUrlWindow::LogList << "TargetURL0";
    QTest::newRow("url tally") << TargetUrlWindow::UrlTally << "TargetURL3";
    QTest::newRow("client x url") << TargetUrlWindow::ClientUrlTally << "TargetURL2";
    QTest::newRow("url x time") << TargetUrlWindow::UrlTimeTally << "TargetURL4";
    QTest::newRow("weekday/hour") << TargetUrlWindow::WeekdayHourTally << "TargetURL";
}

void TargetFilterTest::storedPerWindow()
{
    QFETCH(TargetUrlWindow, window);
    QFETCH(QString, section);
    SettingsStore store(kAnalyzerApplication);
    // Clearing the section first leaves exactly the two keys written below, so earlier content
    // cannot add entries.
    store.Delete(section);
    store.Write(section, QStringLiteral("URL0"), QStringLiteral("/old0"));
    // URL1 and URL2 are left out on purpose: loading has to skip the gap and go on to URL3.
    store.Write(section, QStringLiteral("URL3"), QStringLiteral("/old3"));

    TargetUrlHistory history = TargetUrlHistory::Load(store, window);
    QCOMPARE(history.entries(), (QStringList{"/old0", "/old3"}));
    // Ten new URLs fill the history and push out both old ones. The last added, /p9, ends up
    // first.
    for (int i = 0; i < 10; ++i)
        history.Remember(QStringLiteral("/p%1").arg(i));
    history.Store(store, window);

    // Key numbers follow the list order, newest at URL0. Storing has to overwrite the old values
    // at URL0 and URL3.
    QCOMPARE(store.Read(section, QStringLiteral("URL0")), QStringLiteral("/p9"));
    QCOMPARE(store.Read(section, QStringLiteral("URL9")), QStringLiteral("/p0"));
    // The third argument is returned for a missing key, which shows that nothing was written past
    // URL9.
    QCOMPARE(store.Read(section, QStringLiteral("URL10"), QStringLiteral("none")), QStringLiteral("none"));
    QCOMPARE(TargetUrlHistory::Load(store, window).entries(), history.entries());
}

QTEST_GUILESS_MAIN(TargetFilterTest)
#include "TargetFilterTest.moc"
