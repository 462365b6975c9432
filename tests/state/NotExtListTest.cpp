// Exclusion list: the lists each Flg builds and which URLs they exclude.
#include "analyzer/state/NotExtList.h"
#include "support/TestEnvironment.h"
#include <QTest>

using namespace quilvo;

namespace {

// The same text that AnalyzerSettings gives for hpc when nothing is stored.
const QString kDefaultHpc = QStringLiteral("htm,html,asp,pl,cgi");

bool excluded(const NotExtList &list, const QString &url)
{
    // The view passed on does not own its bytes, so the UTF-8 text needs a named variable that
    // lives through the call.
    const QByteArray utf8 = url.toUtf8();
    return list.ChkNotExt(std::string_view(utf8.constData(), utf8.size()));
}

} // namespace

// The environment is a member, so one instance covers all the test functions and rows.
class NotExtListTest : public QObject {
    Q_OBJECT
    test::TestEnvironment m_env;

private slots:
    void builtList_data();
    void builtList();
    void otherFlgKeepsThePreviousList();
    void chkNotExt_data();
    void chkNotExt();
};

void NotExtListTest::builtList_data()
{
    QTest::addColumn<int>("flg");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("hpc");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("Flg 0") << 0 << "gif" << kDefaultHpc << 0 << QStringList();
    // Flg 1 has a fixed list of image types, and the gif in Typ plays no part in it.
    QTest::newRow("Flg 1") << 1 << "gif" << kDefaultHpc << 1 << QStringList{".GIF", ".JPG", ".JPEG", ".PNG", ".BMP"};
    // Empty entries are dropped, while case and spaces stay as typed: " png" becomes ". png".
    QTest::newRow("Flg 2: typed items") << 2 << "gif,,Jpg, png" << kDefaultHpc << 2
                                        << QStringList{".gif", ".Jpg", ". png"};
    // An item is not checked for being a file type; it gets the dot in front even when it starts
    // with a slash.
    QTest::newRow("Flg 2: items with / stay apart")
        << 2 << "/img,cgi-bin/" << kDefaultHpc << 2 << QStringList{"./img", ".cgi-bin/"};
    // The mode is 2 even with no items, both here and for a text of commas only.
    QTest::newRow("Flg 2: empty Typ") << 2 << "" << kDefaultHpc << 2 << QStringList();
    QTest::newRow("Flg 2: commas only") << 2 << ",," << kDefaultHpc << 2 << QStringList();
    // Flg 3 builds its items from HPc and ignores Typ.
    QTest::newRow("Flg 3: default HPc") << 3 << "gif" << kDefaultHpc << 3
                                        << QStringList{".htm", ".html", ".asp", ".pl", ".cgi"};
    QTest::newRow("Flg 3: empty HPc") << 3 << "gif"
                                      << "" << 3 << QStringList();
}

void NotExtListTest::builtList()
{
    QFETCH(int, flg);
    QFETCH(QString, typ);
    QFETCH(QString, hpc);
    QFETCH(int, mode);
    QFETCH(QStringList, items);

    // The previous list is the image list on purpose. A row that expects no items then also shows
    // that the old ones were dropped and not carried over.
    const NotExtList previous = NotExtList::GetNotExtList(1, QString(), QString(), NotExtList());
    const NotExtList list = NotExtList::GetNotExtList(flg, typ, hpc, previous);
    QCOMPARE(static_cast<int>(list.mode()), mode);
    QCOMPARE(list.items(), items);
}

void NotExtListTest::otherFlgKeepsThePreviousList()
{
    const NotExtList previous = NotExtList::GetNotExtList(2, QStringLiteral("gif,css"), kDefaultHpc, NotExtList());
    // Values outside 0 to 3 return the previous list with its mode, and the zip passed in is not
    // used.
    for (int flg : {4, -1, 99}) {
        const NotExtList list = NotExtList::GetNotExtList(flg, QStringLiteral("zip"), kDefaultHpc, previous);
        QCOMPARE(list.mode(), ExclusionMode::Types);
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(list.items(), (QStringList{".gif", ".css"}));
        QVERIFY(excluded(list, QStringLiteral("/a.css")));
    }
}

void NotExtListTest::chkNotExt_data()
{
    QTest::addColumn<int>("flg");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("isExcluded");

    // Items and URLs are compared without regard to ASCII case, so .GIF also finds .gif.
    QTest::newRow("Flg 1: upper-case image") << 1 << ""
                                             << "/img/logo.GIF" << true;
    QTest::newRow("Flg 1: lower-case image") << 1 << ""
                                             << "/img/logo.jpeg" << true;
    // An item counts anywhere in the URL, not just at its end: .PNG is found inside logo.png.htm.
    QTest::newRow("Flg 1: item inside the URL") << 1 << ""
                                                << "/img/logo.png.htm" << true;
    QTest::newRow("Flg 1: page") << 1 << ""
                                 << "/index.htm" << false;
    QTest::newRow("Flg 1: empty URL") << 1 << ""
                                      << "" << false;
    // The URL has three characters and the shortest items four, so the search has to stop without
    // reading past the end.
    QTest::newRow("Flg 1: item longer than the URL") << 1 << ""
                                                     << ".gi" << false;
    QTest::newRow("Flg 1: non-ASCII URL") << 1 << "" << QStringLiteral("/画像/ロゴ.Gif") << true;
    QTest::newRow("Flg 2: typed item") << 2 << "css,js"
                                       << "/style/Site.CSS" << true;
    QTest::newRow("Flg 2: substring anywhere") << 2 << "gif"
                                               << "/x.gifts/y" << true;
    QTest::newRow("Flg 2: not listed") << 2 << "css,js"
                                       << "/index.html" << false;
    QTest::newRow("Flg 2: empty Typ") << 2 << ""
                                      << "/a.gif" << false;
    // The item becomes ". gif" with the space in it, which /a.gif does not contain.
    QTest::newRow("Flg 2: space kept in the item") << 2 << " gif"
                                                   << "/a.gif" << false;
    // Case is folded beyond ASCII too, so full-width capitals find full-width small letters.
    QTest::newRow("Flg 2: non-ASCII item") << 2 << QStringLiteral("ＧＩＦ") << QStringLiteral("/a.ｇｉｆ") << true;
    // Full-width and ASCII letters remain different, and .css is not in the URL either.
    QTest::newRow("Flg 2: non-ASCII item, ASCII URL") << 2 << QStringLiteral("ＧＩＦ,css") << "/a.gif" << false;
    // Flg 3 turns the test round: a URL is excluded when none of the items occurs in it, and "/"
    // contains none.
    QTest::newRow("Flg 3: directory") << 3 << ""
                                      << "/" << true;
    QTest::newRow("Flg 3: page kept") << 3 << ""
                                      << "/index.html" << false;
    // Kept, because .htm is found within .HTML once case is ignored.
    QTest::newRow("Flg 3: .htm matches .html") << 3 << ""
                                               << "/a.HTML" << false;
    QTest::newRow("Flg 3: image") << 3 << ""
                                  << "/a.gif" << true;
    // An exception to the reversed test: an empty URL contains no item, yet it is not excluded.
    QTest::newRow("Flg 3: empty URL") << 3 << ""
                                      << "" << false;
    QTest::newRow("Flg 0: nothing") << 0 << "gif"
                                    << "/a.gif" << false;
}

void NotExtListTest::chkNotExt()
{
    QFETCH(int, flg);
    QFETCH(QString, typ);
    QFETCH(QString, url);
    QFETCH(bool, isExcluded);

    // HPc is the default in every row, so the Flg 3 rows depend on the five page types above.
    const NotExtList list = NotExtList::GetNotExtList(flg, typ, kDefaultHpc, NotExtList());
    QCOMPARE(excluded(list, url), isExcluded);
}

QTEST_GUILESS_MAIN(NotExtListTest)
#include "NotExtListTest.moc"
