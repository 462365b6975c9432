// The start-up look every window program sets: Qt's dialogs in Japanese, one
// Japanese UI font that carries Latin letters and digits too, and window
// icons that really draw at the small size title bars use.
#include "common/gui/ApplicationLook.h"
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QTest>

using namespace quilvo;

class TestApplicationLook : public QObject {
    Q_OBJECT
private slots:
    void firstInstalledFamily_data();
    void firstInstalledFamily();
    void uiFontCoversLatinDigitsAndKana();
    void qtDialogTextsInJapanese();
    void windowIconsDraw_data();
    void windowIconsDraw();
};

void TestApplicationLook::firstInstalledFamily_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("family");
    QTest::newRow("preferred first") << QStringList{"DejaVu Sans", "IPAGothic", "IPAPGothic"} << "IPAPGothic";
    QTest::newRow("a later candidate, other letter case") << QStringList{"DejaVu Sans", "ipagothic"} << "IPAGothic";
    QTest::newRow("no Japanese font") << QStringList{"DejaVu Sans", "Liberation Serif"} << QString();
}

void TestApplicationLook::firstInstalledFamily()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, family);
    QCOMPARE(FirstInstalledFamily(UiFontCandidates(), installed), family);
}

void TestApplicationLook::uiFontCoversLatinDigitsAndKana()
{
    const QString family = ApplyUiFont();
    if (!UiFontCandidates().contains(family))
        QSKIP("no Japanese UI font installed (scripts/setup.sh installs one)");
    const QFont font = QApplication::font();
    QCOMPARE(QFontInfo(font).family(), family);
    // One font for the whole line: nothing falls back to another family.
    const QFontMetrics metrics(font);
    for (const QChar c : QStringLiteral("Aa09件ｱあ漢：,"))
        QVERIFY2(metrics.inFont(c), qPrintable(QStringLiteral("%1 lacks %2").arg(family, c)));
}

void TestApplicationLook::qtDialogTextsInJapanese()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QVERIFY(InstallQtTranslation(*app));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("ファイル名(&N):"));
}

void TestApplicationLook::windowIconsDraw_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name : {"analyzer", "list", "tally", "converter"})
        QTest::newRow(name) << QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
}

void TestApplicationLook::windowIconsDraw()
{
    QFETCH(QString, path);
    const QImage image = QIcon(path).pixmap(16, 16).toImage();
    QCOMPARE(image.size(), QSize(16, 16));
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    // Recognisable at 16 px: a good part of the square is drawn, not all of it.
    QVERIFY2(drawn > 40 && drawn < 256, qPrintable(QString::number(drawn)));
}

QTEST_MAIN(TestApplicationLook)
#include "tst_applicationlook.moc"
