// The version dialog's texts and the values the build gives them.
#include "analyzer/shell/AnalyzerProduct.h"
#include <QtTest>

using namespace quilvo;

// Checks the product values the build supplies and the two functions that turn them into the
// version dialog's texts. One test compares AnalyzerProductInfo with the QUILVO_EXPECTED_ macros;
// the others fill a ProductInfo by hand, so their expected texts stay fixed when the build's
// values change.
class TestProductInfo : public QObject {
    Q_OBJECT
private slots:
    void valuesComeFromTheBuild();
    void versionText();
    void descriptionLines();
};

void TestProductInfo::valuesComeFromTheBuild()
{
    const ProductInfo info = AnalyzerProductInfo();
    QCOMPARE(QStringLiteral("%1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision),
             QStringLiteral(QUILVO_EXPECTED_VERSION));
    QCOMPARE(info.homePage, QStringLiteral(QUILVO_EXPECTED_HOME_PAGE));
    QCOMPARE(info.contact, QStringLiteral(QUILVO_EXPECTED_CONTACT));
    QCOMPARE(info.maker, QStringLiteral(QUILVO_EXPECTED_MAKER));
    QCOMPARE(info.company, QStringLiteral(QUILVO_EXPECTED_COMPANY));
    QCOMPARE(info.title, QStringLiteral("Quilvo(NCSA)"));
}

void TestProductInfo::versionText()
{
    ProductInfo info;
    info.major = 2;
    info.minor = 10;
    info.revision = 7;
    // The parts are joined as plain decimal numbers without padding: 2, 10 and 7 give "2.10.7".
    QCOMPARE(VersionText(info), QStringLiteral("Ver. 2.10.7"));
}

void TestProductInfo::descriptionLines()
{
    ProductInfo info;
    info.maker = QStringLiteral("山田太郎");
    info.company = QStringLiteral("ｸｲﾙｳﾞｫ商会");
    info.contact = QStringLiteral("taro@example.org");
    // The list comparison covers order and count too, so the empty string must stay as the blank
    // line between product text and author lines.
    const QStringList expected{
        QStringLiteral("for Windows9x/Me/NT4/2000/XP/2003"),
        QStringLiteral("Internet Information Server(Service)用"),
        QStringLiteral("ｱｸｾｽﾛｸﾞ解析ﾂｰﾙ"),
        QString(),
        QStringLiteral("作  者： 山田太郎 (ｸｲﾙｳﾞｫ商会)"),
        QStringLiteral("E-mail： taro@example.org"),
    };
    QCOMPARE(DescriptionLines(info), expected);
}

QTEST_GUILESS_MAIN(TestProductInfo)
#include "tst_ProductInfo.moc"
