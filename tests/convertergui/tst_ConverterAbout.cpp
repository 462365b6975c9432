// The converter's version dialog offscreen: texts, raised title, the system
// line, the link and the ways it closes.
#include "common/Twips.h"
#include "common/gui/TitleFont.h"
#include "converter/ConverterProduct.h"
#include "converter/gui/frmAbout.h"
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace quilvo;
using namespace quilvo::converter;

namespace {

// Builds the dialog for a made-up system under a shown owner window, then reads its public widgets
// or sends it mouse and key events. AboutFixture makes a fresh dialog for every test and leaves it
// hidden, so the tests that send input or grab a picture show it and wait for its exposure first,
// while the text and title checks read it unshown. A clicked link goes to a callback that records
// the target instead of opening anything. Expected version and home page come from build macros,
// not from literals here.
const QColor kTeal(0, 128, 128);

QColor TextColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// The dialog is declared last so that it is destroyed first. A Qt parent deletes its children, so
// an owner that died before the unique_ptr would leave the dialog to be deleted twice. The
// callback also writes to opened, which has to outlive the dialog for the same reason.
struct AboutFixture {
    QWidget owner;
    QStringList opened;
    std::unique_ptr<frmAbout> dialog;
    AboutFixture()
    {
        owner.setGeometry(200, 150, 700, 600);
        owner.show();
        SystemInfo system;
        // Fixed values keep the system line independent of the machine running the test: tag NT
        // with 5 and 1 has to come out as "OS : NT 5.1" in texts().
        system.osTag = QStringLiteral("NT");
        system.osMajor = 5;
        system.osMinor = 1;
        dialog = std::make_unique<frmAbout>(ConverterProductInfo(), OsLine(system),
                                            [this](const QString &target) {
                                                opened.append(target);
                                                return false; // a failure is ignored
                                            },
                                            &owner);
    }
};

} // namespace

class TestConverterAbout : public QObject {
    Q_OBJECT
private slots:
    void texts();
    void raisedTitle();
    void link();
    void closes_data();
    void closes();
    void screenshot();
};

void TestConverterAbout::texts()
{
    AboutFixture f;
    const frmAbout &d = *f.dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(d.lblVersion->text(), QStringLiteral("Ver. " QUILVO_EXPECTED_VERSION));
    const QStringList lines = d.lblDescription->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.mid(0, 4), (QStringList{"for WindowsNT4/2000/XP/2003", "Internet Information Server(Service)用",
                                           "ｱｸｾｽﾛｸﾞ自動ｺﾝﾊﾞｰﾄﾂｰﾙ", ""}));
    // Checked before lines[4] and lines[5] are read: QCOMPARE leaves the function on failure, so a
    // shorter text never reaches an index past its end. Of those two lines only the leading label
    // is compared.
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines[4].startsWith(QStringLiteral("作  者： ")));
    QVERIFY(lines[5].startsWith(QStringLiteral("E-mail： ")));
    QCOMPARE(d.lbURL->text(), QStringLiteral(QUILVO_EXPECTED_HOME_PAGE));
    QCOMPARE(d.lbVer->text(), QStringLiteral("OS : NT 5.1"));
    QCOMPARE(TextColour(d.lbVer), QColor(Qt::gray));
    // An empty picture is accepted only while the application has no window icon.
    QVERIFY(!d.picIcon->pixmap().isNull() || QApplication::windowIcon().isNull());
    QVERIFY(d.cmdOK->isDefault());
}

void TestConverterAbout::raisedTitle()
{
    AboutFixture f;
    // The title is drawn by stacked labels with the same text and font: index 0 is the shadow,
    // index 1 the face.
    const auto &title = f.dialog->lblTitle;
    for (const QLabel *layer : title) {
        QCOMPARE(layer->text(), QStringLiteral("Quilvo Convert"));
        QCOMPARE(layer->font().pointSizeF(), 16.5);
        QVERIFY(layer->font().bold() && layer->font().italic());
        QVERIFY2(kTitleFontFamilies.contains(layer->font().family()), qPrintable(layer->font().family()));
    }
    // font() only tells what was asked for, while QFontInfo describes the font that was actually
    // matched.
    QVERIFY(QFontInfo(title[1]->font()).bold());
    // A solid teal face that stands out from the dialog, over a darker shadow
    // right of and below it.
    QCOMPARE(TextColour(title[1]), kTeal);
    const int background = f.dialog->palette().color(QPalette::Window).lightness();
    // Teal (0,128,128) has an HSL lightness of 64, the mean of its largest and smallest channel,
    // so the background must be above 164.
    QVERIFY(background - TextColour(title[1]).lightness() > 100);
    QVERIFY(TextColour(title[0]).lightness() < TextColour(title[1]).lightness());
    // A twip is 1/1440 inch, so at 96 dpi the 30 twips are 2 pixels.
    const int offset = TwipsToPixels(30, f.dialog->logicalDpiX());
    QCOMPARE(title[0]->pos() - title[1]->pos(), QPoint(offset, offset));
    // Qt paints siblings in child order, so the face has to be the last child to lie over its
    // shadow.
    QCOMPARE(title[0]->parentWidget()->children().last(), title[1]);
    QCOMPARE(f.dialog->lblVersion->font().pointSizeF(), 9.0);
    QCOMPARE(TextColour(f.dialog->lblVersion), kTeal);
}

void TestConverterAbout::link()
{
    AboutFixture f;
    f.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
    QTest::mouseClick(f.dialog->lblDescription, Qt::LeftButton);
    QVERIFY(f.opened.isEmpty());
    QTest::mouseClick(f.dialog->lbURL, Qt::LeftButton);
    QCOMPARE(f.opened, QStringList{QStringLiteral(QUILVO_EXPECTED_HOME_PAGE)});
    // The callback returned false, and that must neither close the dialog nor undo the click.
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(f.dialog->lbURL->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(f.dialog->lbURL->font().underline());
}

void TestConverterAbout::closes_data()
{
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::newRow("OK clicked") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestConverterAbout::closes()
{
    QFETCH(int, key);
    AboutFixture f;
    f.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
    // The key is sent to the dialog and not to a button, so Enter depends on cmdOK being the
    // default button, as texts() checks.
    if (key == 0)
        QTest::mouseClick(f.dialog->cmdOK, Qt::LeftButton);
    else
        QTest::keyClick(f.dialog.get(), Qt::Key(key));
    QVERIFY(!f.dialog->isVisible());
}

void TestConverterAbout::screenshot()
{
    const QString dir = qEnvironmentVariable("QUILVO_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("QUILVO_SHOT_DIR not set");
    // Set before the fixture builds the dialog, so that picIcon can take it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/converter.svg")));
    AboutFixture f;
    f.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(f.dialog->grab().save(dir + QStringLiteral("/frmAbout-converter.png")));
}

QTEST_MAIN(TestConverterAbout)
#include "tst_ConverterAbout.moc"
