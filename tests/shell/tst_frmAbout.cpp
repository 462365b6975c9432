// The version dialog offscreen: its texts, title layers, link and buttons.
// The link's opener only records; no browser is started.
#include "common/gui/TitleFont.h"
#include "analyzer/shell/frmAbout.h"
#include "common/Twips.h"
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace quilvo;

namespace {

// A shown owner window with the dialog over it and an opener that records its targets. The opener
// captures this, so it reads openerSucceeds at the moment of the click and a test may set it after
// construction. The dialog is declared last and so destroyed first; were the owner to go first, it
// would delete its child and the unique_ptr would delete it again.
struct AboutFixture {
    QWidget owner;
    QStringList opened;
    bool openerSucceeds = true;
    std::unique_ptr<frmAbout> dialog;
    AboutFixture()
    {
        // A fixed place and size, shown before the dialog is made, give frame() something to
        // measure the centring against.
        owner.setGeometry(200, 150, 900, 600);
        owner.show();
        dialog = std::make_unique<frmAbout>(
            AnalyzerProductInfo(),
            [this](const QString &target) {
                opened.append(target);
                return openerSucceeds;
            },
            &owner);
    }
};

// WindowText is the palette role a label draws its text with.
QColor TextColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Each test builds its own fixture, so no dialog state carries over. Tests that click or press
// keys first wait until the dialog is exposed.
class TestFrmAbout : public QObject {
    Q_OBJECT
private slots:
    void texts();
    void titleLayers();
    void frame();
    void link_data();
    void link();
    void closes_data();
    void closes();
    void screenshot();
};

void TestFrmAbout::texts()
{
    AboutFixture f;
    const frmAbout &d = *f.dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(d.lblVersion->text(), QStringLiteral("Ver. " QUILVO_EXPECTED_VERSION));
    // The expected lines come from the same product information as the dialog, so this checks how
    // they are joined and shown, not their wording.
    QCOMPARE(d.lblDescription->text(), DescriptionLines(AnalyzerProductInfo()).join(QLatin1Char('\n')));
    QCOMPARE(d.lbURL->text(), QStringLiteral(QUILVO_EXPECTED_HOME_PAGE));
    QCOMPARE(d.cmdOK->text(), QStringLiteral("OK"));
    QVERIFY(d.cmdOK->isDefault());
}

void TestFrmAbout::titleLayers()
{
    AboutFixture f;
    // Index 0 is the shadow and index 1 the face drawn over it.
    const auto &title = f.dialog->lblTitle;
    for (const QLabel *layer : title) {
        QCOMPARE(layer->text(), QStringLiteral("Quilvo(NCSA)"));
        const QFont font = layer->font();
        QVERIFY(font.bold());
        QVERIFY(font.italic());
        QCOMPARE(font.pointSizeF(), 20.25);
        QVERIFY2(kTitleFontFamilies.contains(font.family()), qPrintable(font.family()));
        // The family asked for is the one drawn, not a fallback of the system
        // (a family installed twice is told apart by its foundry: "C059 [UKWN]").
        QVERIFY2(QFontInfo(font).family().startsWith(font.family()), qPrintable(QFontInfo(font).family()));
        QVERIFY(QFontInfo(font).italic());
    }
    qInfo("title font: %s", qPrintable(title[0]->font().family()));
    QVERIFY(QFontInfo(title[1]->font()).bold());
    // A solid face that stands out from the dialog (not white on a light
    // grey, which reads as a hollow outline), over a darker shadow right of
    // and below it.
    QCOMPARE(TextColour(title[1]), QColor(Qt::darkCyan));
    // Dark cyan is (0, 128, 128), with a lightness of about 64 out of 255, so the dialog's
    // background must be above roughly 164.
    const int background = f.dialog->palette().color(QPalette::Window).lightness();
    QVERIFY(background - TextColour(title[1]).lightness() > 100);
    QVERIFY(TextColour(title[0]).lightness() < TextColour(title[1]).lightness());
    // A twip is 1/1440 inch, so 30 of them come to 2 pixels at 96 dpi.
    const int offset = TwipsToPixels(30, f.dialog->logicalDpiX());
    QCOMPARE(title[0]->pos() - title[1]->pos(), QPoint(offset, offset));
    // Later children are drawn over earlier ones, so the face must be the last child or the shadow
    // would cover it.
    QCOMPARE(title[0]->parentWidget()->children().last(), title[1]);
}

void TestFrmAbout::frame()
{
    AboutFixture f;
    frmAbout &d = *f.dialog;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Equal limits mean the user cannot resize the dialog.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(d.parentWidget(), &f.owner);
    const QPoint offCentre = d.frameGeometry().center() - f.owner.frameGeometry().center();
    // Frame margins round differently: within a few pixels.
    QVERIFY2(std::abs(offCentre.x()) <= 2 && std::abs(offCentre.y()) <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    QCOMPARE(TextColour(d.lbURL), QColor(Qt::blue));
    QVERIFY(d.lbURL->font().underline());
    QCOMPARE(d.lbURL->cursor().shape(), Qt::PointingHandCursor);
}

void TestFrmAbout::link_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("openerSucceeds");
    QTest::addColumn<bool>("opens");
    QTest::newRow("link") << "lbURL" << true << true;
    // The address is still expected in the record, because the opener notes it before reporting
    // failure. The dialog must stay open as well.
    QTest::newRow("link, browser fails: ignored") << "lbURL" << false << true;
    QTest::newRow("version label") << "lblVersion" << true << false;
    QTest::newRow("description") << "lblDescription" << true << false;
}

void TestFrmAbout::link()
{
    QFETCH(QString, clicked);
    QFETCH(bool, openerSucceeds);
    QFETCH(bool, opens);
    AboutFixture f;
    f.openerSucceeds = openerSucceeds;
    f.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
    // The column holds object names, so a label renamed in the dialog would no longer be found
    // here.
    QTest::mouseClick(f.dialog->findChild<QLabel *>(clicked), Qt::LeftButton);
    QCOMPARE(f.opened, opens ? QStringList{QStringLiteral(QUILVO_EXPECTED_HOME_PAGE)} : QStringList());
    QVERIFY(f.dialog->isVisible());
}

void TestFrmAbout::closes_data()
{
    // 0 cannot be mistaken for a real key, as neither Return nor Esc has that value.
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::newRow("OK clicked") << 0;
    QTest::newRow("Enter: OK is the default") << int(Qt::Key_Return);
    QTest::newRow("Esc: OK is the cancel button") << int(Qt::Key_Escape);
}

void TestFrmAbout::closes()
{
    QFETCH(int, key);
    AboutFixture f;
    f.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
    if (key == 0)
        QTest::mouseClick(f.dialog->cmdOK, Qt::LeftButton);
    else
        QTest::keyClick(f.dialog.get(), Qt::Key(key));
    QVERIFY(!f.dialog->isVisible());
    // Closing must not follow the link.
    QVERIFY(f.opened.isEmpty());
}

void TestFrmAbout::screenshot()
{
    const QString dir = qEnvironmentVariable("QUILVO_SHOT_DIR");
    // QSKIP returns at once, so an ordinary run builds no dialog and writes no file.
    if (dir.isEmpty())
        QSKIP("QUILVO_SHOT_DIR not set");
    AboutFixture f;
    f.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
    // Saving does not create missing folders, so the target folder is made first.
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(f.dialog->grab().save(dir + QStringLiteral("/frmAbout.png")));
}

QTEST_MAIN(TestFrmAbout)
#include "tst_frmAbout.moc"
