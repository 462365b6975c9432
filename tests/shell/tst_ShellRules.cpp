// Pure rules of the shell: the save file text, placements, twips, start state,
// the display check.
#include "analyzer/shell/DisplayCheck.h"
#include "analyzer/shell/WindowPlacement.h"
#include "analyzer/state/ApplicationState.h"
#include "analyzer/state/SaveFileText.h"
#include "common/Twips.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>

using namespace quilvo;

// Runs table-driven checks on shell functions that need no window: size texts, window placement at
// load and close, twips conversion, the initial application state and the display check. Each
// _data method fills the rows and the method of the same name runs once per row. The metatype
// declaration lets TwipsRect travel through those tables. The placement tests also depend on
// AnalyzerSettings: one sets the stored rectangle itself, the other relies on its default values.
Q_DECLARE_METATYPE(quilvo::TwipsRect)

class TestShellRules : public QObject {
    Q_OBJECT
private slots:
    void saveFileText_data();
    void saveFileText();
    void saveFileTextOfFile();
    void placementAtLoad_data();
    void placementAtLoad();
    void placementAtClose_data();
    void placementAtClose();
    void twips_data();
    void twips();
    void startState();
    void missingDisplay_data();
    void missingDisplay();
};

void TestShellRules::saveFileText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("size");
    const qint64 mib = 1024 * 1024;
    QTest::newRow("empty") << qint64(0) << "0K";
    QTest::newRow("below 1 KiB") << qint64(1023) << "0K";
    QTest::newRow("1 KiB") << qint64(1024) << "1K";
    QTest::newRow("fraction of KiB dropped") << qint64(2047) << "1K";
    // 1048575 bytes are 1023.99 KiB; the fraction is dropped, so the text stays in K until the
    // full 1 MiB is reached.
    QTest::newRow("just below 1 MiB") << mib - 1 << "1023K";
    QTest::newRow("exactly 1 MiB") << mib << "1M";
    QTest::newRow("1536 KiB") << mib * 3 / 2 << "1.5M";
    // In M the value is rounded to one decimal, with halves going up: 1.25 becomes 1.3, where
    // rounding half to even would give 1.2.
    QTest::newRow("1.25 MiB rounds up") << mib * 5 / 4 << "1.3M";
    // 1.04 rounds to 1.0 and 1.96 to 2.0; a zero decimal is left out, hence "1M" and "2M".
    QTest::newRow("1.04 MiB rounds to whole") << qint64(mib * 1.04) << "1M";
    QTest::newRow("1.96 MiB rounds to whole") << qint64(mib * 1.96) << "2M";
    QTest::newRow("10 MiB") << mib * 10 << "10M";
    // Multiplying before halving keeps the integer arithmetic exact: 201 / 2 on its own would
    // already be 100.
    QTest::newRow("100.5 MiB") << mib * 201 / 2 << "100.5M";
}

void TestShellRules::saveFileText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, size);
    QCOMPARE(SaveFileText(QStringLiteral("nc031201.mdb"), bytes),
             QStringLiteral("保存ﾌｧｲﾙ名：nc031201.mdb（") + size + QStringLiteral("ﾊﾞｲﾄ）"));
}

void TestShellRules::saveFileTextOfFile()
{
    test::TestEnvironment env;
    QFile file(env.dir() + QStringLiteral("saved.mdb"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 3077 bytes, five more than 3 KiB, must still show as 3K. The file is closed before the check
    // so that buffered bytes count in its size.
    file.write(QByteArray(3 * 1024 + 5, 'x'));
    file.close();
    // This overload takes the size from the file itself and shows the name without its directory.
    QCOMPARE(SaveFileText(file.fileName()), QStringLiteral("保存ﾌｧｲﾙ名：saved.mdb（3Kﾊﾞｲﾄ）"));
    QCOMPARE(NoSaveFileText(), QStringLiteral("保存ﾌｧｲﾙ名：*****"));
}

void TestShellRules::placementAtLoad_data()
{
    QTest::addColumn<int>("winState");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<TwipsRect>("normal");
    // Must equal the main* values set in placementAtLoad; the half twip shows that the stored
    // position is not rounded.
    const TwipsRect stored{1234.5, 600, 9000, 7000};
    QTest::newRow("normal") << 0 << false << stored;
    QTest::newRow("minimised opens normal") << 1 << false << stored;
    // A maximised window gets the design rectangle as its normal one, not the stored rectangle; so
    // does a state outside 0 to 2.
    QTest::newRow("maximised") << 2 << true << kDesignPlacement;
    QTest::newRow("unknown state") << 3 << false << kDesignPlacement;
    QTest::newRow("negative state") << -1 << false << kDesignPlacement;
}

void TestShellRules::placementAtLoad()
{
    QFETCH(int, winState);
    QFETCH(bool, maximised);
    QFETCH(TwipsRect, normal);
    AnalyzerSettings s;
    s.winState = winState;
    s.mainLeft = 1234.5;
    s.mainTop = 600;
    s.mainWidth = 9000;
    s.mainHeight = 7000;
    const LoadPlacement placement = PlacementAtLoad(s);
    QCOMPARE(placement.maximised, maximised);
    QCOMPARE(placement.normal, normal);
}

void TestShellRules::placementAtClose_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<TwipsRect>("stored");
    // The test never assigns these numbers, so they must match the defaults of AnalyzerSettings. A
    // changed default has to be changed here too.
    const TwipsRect before{1000, 1000, 10410, 6800};
    const TwipsRect now{15, 30, 12000, 9000};
    QTest::newRow("normal stores the placement") << 0 << now;
    QTest::newRow("minimised keeps it") << 1 << before;
    QTest::newRow("maximised keeps it") << 2 << before;
}

void TestShellRules::placementAtClose()
{
    QFETCH(int, state);
    QFETCH(TwipsRect, stored);
    AnalyzerSettings s;
    PlacementAtClose(s, WindowShowState(state), TwipsRect{15, 30, 12000, 9000});
    // The state is stored in all three cases, even when the rectangle is kept.
    QCOMPARE(s.winState, state);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((TwipsRect{s.mainLeft, s.mainTop, s.mainWidth, s.mainHeight}), stored);
}

void TestShellRules::twips_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    // Pixels are twips * dpi / 1440, rounded: 10410 at 96 dpi is exactly 694, 1032 gives 68.8 and
    // so 69, 10410 at 120 dpi gives 867.5 and so 868.
    QTest::newRow("96 dpi default width") << 96.0 << 10410.0 << 694;
    QTest::newRow("96 dpi view button") << 96.0 << 1032.0 << 69;
    QTest::newRow("120 dpi rounds half up") << 120.0 << 10410.0 << 868;
    QTest::newRow("144 dpi") << 144.0 << 2175.0 << 218;
}

void TestShellRules::twips()
{
    QFETCH(double, dpi);
    QFETCH(double, twips);
    QFETCH(int, pixels);
    QCOMPARE(TwipsToPixels(twips, dpi), pixels);
    // Whole pixels must survive the way to twips and back, or a placement would drift with each
    // conversion.
    QCOMPARE(TwipsToPixels(PixelsToTwips(pixels, dpi), dpi), pixels);
    QCOMPARE(PixelsToTwips(100, dpi), 100 * 1440.0 / dpi);
}

void TestShellRules::startState()
{
    // Both directories end in a slash because the file names are appended to them directly.
    const ApplicationState state =
        MakeApplicationState(QStringLiteral("/opt/quilvo/"), QStringLiteral("/var/tmp/"), QStringLiteral("WindowsNT"));
    QCOMPARE(state.AppDir, QStringLiteral("/opt/quilvo/"));
    QCOMPARE(state.SaveFileName, QStringLiteral("/opt/quilvo/QuilvoN.mdb"));
    QCOMPARE(state.TempDir, QStringLiteral("/var/tmp/"));
    QCOMPARE(state.DbName, QStringLiteral("/var/tmp/logN.mdb"));
    QCOMPARE(state.OsName, QStringLiteral("WindowsNT"));
    QCOMPARE(state.DataState, DataSource::Nothing);
    QVERIFY(state.ConnectText.isEmpty());
    QVERIFY(!state.LogPeriod.has_value());
    QCOMPARE(state.TotalRecords, qint64(0));
    QVERIFY(state.FileList.isEmpty());
    QVERIFY(!state.ReadCancel);
}

void TestShellRules::missingDisplay_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("missing");
    QTest::newRow("nothing set") << QString() << QString() << QString() << true;
    QTest::newRow("offscreen platform") << "offscreen" << QString() << QString() << false;
    QTest::newRow("X display") << QString() << ":0" << QString() << false;
    QTest::newRow("Wayland display") << QString() << QString() << "wayland-0" << false;
}

void TestShellRules::missingDisplay()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, missing);
    // An empty message means a display is available; any one of the three values is enough for
    // that.
    const QString message = MissingDisplayMessage(platform, display, wayland);
    QCOMPARE(!message.isEmpty(), missing);
    if (missing)
        QVERIFY(message.contains(QLatin1String("xvfb-run -a quilvo-n FILES")));
}

QTEST_GUILESS_MAIN(TestShellRules)
#include "tst_ShellRules.moc"
