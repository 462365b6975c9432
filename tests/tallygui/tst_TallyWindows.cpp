// The three grid tally windows over small databases: rows and order, the grid
// texts against TallyGrid, header sorting, row sums, the time-unit default,
// and what the windows store when they close.
#include "../tally/TallyFixture.h"
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/DataGrid.h"
#include "analyzer/browse/ListControlPanel.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "common/Twips.h"
#include "analyzer/tally/CrossTally.h"
#include "analyzer/tally/TallyGridModel.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/UrlTally.h"
#include "analyzer/tally/frmSyukei.h"
#include "analyzer/tally/frmSyukeiC.h"
#include "analyzer/tally/frmSyukeiC2.h"
#include "common/SettingsStore.h"
#include "common/gui/ApplicationLook.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>

using namespace quilvo;
using namespace quilvo::test;

namespace {

// index as the list window's tally buttons: 0 URL, 1 URL × time, 3 client × URL.
std::unique_ptr<TallyWindow> MakeWindow(int index, BrowseContext &context)
{
    // Index 2 has no case of its own and falls to the default together with 3, so
    // periodShowsWhole, which runs 0 to 3, builds the client × URL window for both.
    switch (index) {
    case 0:
        return std::make_unique<frmSyukei>(context);
    case 1:
        return std::make_unique<frmSyukeiC2>(context);
    default:
        return std::make_unique<frmSyukeiC>(context);
    }
}

QStringList Column(const TallyWindow &window, int column)
{
    QStringList texts;
    const QAbstractItemModel *model = window.model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

QStringList Headers(const QAbstractItemModel &model)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.headerData(column, Qt::Horizontal).toString();
    return texts;
}

// Flattens the headings and then the cells, column after column, into one list. Client × URL has
// its URLs in the headings and the other two have them in column 0, so a search for a URL works on
// the result of each window.
QStringList AllTexts(const TallyWindow &window)
{
    QStringList texts = Headers(*window.model());
    for (int column = 0; column < window.model()->columnCount(); ++column)
        texts += Column(window, column);
    return texts;
}

// QHeaderView takes its mouse events on its viewport, so the click is sent there. It lands in the
// middle of the section, away from the edges where a press would start a resize. For a section at
// 100 that is 60 wide, x is 130.
void ClickHeader(TallyWindow &window, int column)
{
    QHeaderView *header = window.grid()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// QtTest runs init before and cleanup after each test function, once per data row, on this one
// object, so the members below are rebuilt or reset there. A slot ending in _data fills the table
// for the slot of the same name.
class TallyWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void urlTallyRowsAndCaption();
    void gridTextsEqualTallyGrid_data();
    void gridTextsEqualTallyGrid();
    void modelPassesTester();
    void headerClicksToggleDescendingFirst();
    void crossRowsSumToTotal_data();
    void crossRowsSumToTotal();
    void weekdayHeadingsSurviveSort();
    void timeUnitDefault_data();
    void timeUnitDefault();
    void specifiedUrlHistoryStored_data();
    void specifiedUrlHistoryStored();
    void sizeAndStateStoredAtClose_data();
    void sizeAndStateStoredAtClose();
    void urlColumnWidthsStoredAndRestored();
    void failedRunAbortUnloads();
    void thousandsOfUrlColumnsOpenAndScroll();
    void urlBoxKeepsSidewaysKeys();
    void periodShowsWhole_data();
    void periodShowsWhole();
    void replacedFileKeepsTheListsData_data();
    void replacedFileKeepsTheListsData();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<SettingsStore> m_store;
    ApplicationState m_app;
    // Tests change this and m_app after init has built the context, and windows made from the
    // context see the change; timeUnitDefault depends on that.
    ViewState m_view;
    AnalyzerSettings m_settings;
    std::unique_ptr<BrowseContext> m_context;
};

// The window previews the paging keys for its grid, but Left and Right in
// the specified-URL box move its text cursor.
void TallyWindowsTest::urlBoxKeepsSidewaysKeys()
{
    m_view.TargetChoice = TargetUrlChoice::SpecifiedUrl;
    m_view.TargetText = QStringLiteral("/*");
    frmSyukei window(*m_context);
    QCOMPARE(window.model()->rowCount(), 3);
    window.show();
    QLineEdit *edit = window.cmbTarget[1]->lineEdit();
    QVERIFY(edit && edit->isEnabled());
    edit->setText(QStringLiteral("/*.htm"));
    edit->setCursorPosition(6);
    window.grid()->setCurrentIndex(window.model()->index(0, 0));
    QTest::keyClick(edit, Qt::Key_Left);
    QCOMPARE(edit->cursorPosition(), 5);
    QCOMPARE(window.grid()->currentIndex().row(), 0);
    // The key goes to the edit box, yet the grid row must move from 0 to 1 while the text stays as
    // it was.
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(window.grid()->currentIndex().row(), 1);
    QCOMPARE(edit->text(), QStringLiteral("/*.htm"));
}

// The period box of every tally window shows its whole text with room to
// spare at the window's first size, however long the period's text is.
void TallyWindowsTest::periodShowsWhole_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("days");
    for (int index = 0; index < 4; ++index) {
        QTest::newRow(qPrintable(QStringLiteral("window %1, 1 day").arg(index))) << index << 1;
        QTest::newRow(qPrintable(QStringLiteral("window %1, 365 days").arg(index))) << index << 365;
    }
}

void TallyWindowsTest::periodShowsWhole()
{
    QFETCH(int, index);
    QFETCH(int, days);
    m_view.LogDayCount = days;
    const QFont before = QApplication::font();
    ApplyUiFont(); // the program's own font, as its start-up sets it
    // The guard puts the font back even when a QVERIFY returns early; otherwise later tests would
    // measure with the wrong font.
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    const auto window = MakeWindow(index, *m_context);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QLabel &period = *window->lbYobi;
    QTest::qWait(20);
    // The text's ink, found in the box's picture, keeps clear of its frame.
    const QImage picture = period.grab().toImage();
    // With no dark pixel in the picture, left stays at the width and right at -1, so the check
    // that right is greater than left fails instead of passing on an empty box.
    int left = picture.width(), right = -1;
    for (int y = 2; y < picture.height() - 2; ++y) {
        for (int x = 1; x < picture.width() - 1; ++x) {
            // Grey runs from 0 for black to 255 for white, so below 128 is the darker half; the
            // faint edges of smoothed letters do not count.
            if (qGray(picture.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    QVERIFY(right > left);
    // A character's room each side: on a screen the text comes out a few
    // pixels wider than offscreen, where a box just as wide as the measured
    // text showed "…：1日間".
    const int room = period.fontMetrics().averageCharWidth();
    // The last pixel column is width - 1. In a box 200 wide with a character width of 8, the ink
    // must begin at 9 or later and end at 190 or earlier.
    QVERIFY2(left > room && right < picture.width() - 1 - room,
             qPrintable(QStringLiteral("ink from %1 to %2 in %3").arg(left).arg(right).arg(picture.width())));
}

void TallyWindowsTest::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_prompt = std::make_unique<ScriptedPrompt>();
    m_store = std::make_unique<SettingsStore>(kAnalyzerApplication);
    m_app = ApplicationState{};
    m_app.DbName = m_env->dir() + QStringLiteral("logN.mdb");
    MakeSmallFixture(m_app.DbName);
    m_view = ViewState{};
    m_view.ViewQuery(ViewKind::AllAddresses) = ViewQueryRow::ForCondition(SqlCondition{});
    m_view.CurrentViewKind = ViewKind::AllAddresses;
    m_view.ViewPeriod =
        LogPeriod{QDateTime(QDate(2024, 1, 6), QTime(10, 0)), QDateTime(QDate(2024, 1, 15), QTime(9, 0))};
    // 6 to 15 January with both ends counted is 10 days, while the 4 below is the number that the
    // period box shows.
    m_view.LogSpanDays = 10;
    m_view.LogDayCount = 4;
    m_settings = AnalyzerSettings{};
    m_context = std::make_unique<BrowseContext>(
        BrowseContext{m_app, m_view, m_settings, *m_store, [](const QString &) {}, [] { return AccessFilter::All; }});
}

void TallyWindowsTest::cleanup()
{
    // Reverse of the order in init: the context goes before the store it was made with, and the
    // environment goes last. QtTest calls this after a failed test too.
    m_context.reset();
    m_store.reset();
    m_prompt.reset();
    m_env.reset();
}

void TallyWindowsTest::urlTallyRowsAndCaption()
{
    frmSyukei window(*m_context);
    QCOMPARE(window.windowTitle(), QStringLiteral("URL集計表"));
    // /index.htm and /Index.htm are one page.
    QCOMPARE(Column(window, 0), (QStringList{"/index.htm", "/a.gif", "/b.html"}));
    // Largest count first is the opening order. 4 + 2 + 1 makes the 7 records that
    // crossRowsSumToTotal expects as well.
    QCOMPARE(Column(window, 1), (QStringList{"4", "2", "1"}));
    QCOMPARE(window.Label1[0]->text(), QStringLiteral("全ｱﾄﾞﾚｽ対象　[集計対象URL = 3個]"));
    QCOMPARE(window.lbYobi->text(), QStringLiteral("2024/01/06(土)～2024/01/15(月) ： 4日間"));
    QCOMPARE(window.cmbTarget[0]->currentText(), QStringLiteral("全URL"));
    QVERIFY(!window.cmbTarget[1]->isEnabled());
}

void TallyWindowsTest::gridTextsEqualTallyGrid_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("unit");
    QTest::newRow("url") << 0 << -1;
    QTest::newRow("client x url") << 3 << -1;
    for (int unit = 0; unit < 7; ++unit)
        QTest::newRow(qPrintable(QStringLiteral("url x time %1").arg(unit))) << 1 << unit;
}

void TallyWindowsTest::gridTextsEqualTallyGrid()
{
    QFETCH(int, index);
    QFETCH(int, unit);
    const auto window = MakeWindow(index, *m_context);
    // The cast is valid because only rows with index 1 have a unit of 0 or more, and MakeWindow
    // gives frmSyukeiC2 for 1. If the unit is already selected, Qt sends no change signal, and the
    // grid from the constructor is the one compared.
    if (unit >= 0)
        static_cast<frmSyukeiC2 &>(*window).cmbDate->setCurrentIndex(unit);
    TallySource source(m_app.DbName);
    const SqlCondition all;
    // Only the chosen branch is evaluated, and that matters: for index 0 and 3 the unit is -1, and
    // the result of TimeUnitAt(-1) must not be dereferenced.
    const TallyGrid expected = index == 0   ? TallyGrid(RunUrlTally(source, all))
                               : index == 3 ? TallyGrid(RunClientUrlTally(source, all))
                                            : TallyGrid(RunUrlTimeTally(source, all, *TimeUnitAt(unit)));
    const QAbstractItemModel &model = *window->model();
    QCOMPARE(model.rowCount(), expected.rowCount());
    QCOMPARE(model.columnCount(), expected.columnCount());
    // Two empty grids would agree in the loops below, so at least one row is required.
    QVERIFY(model.rowCount() > 0);
    for (int column = 0; column < expected.columnCount(); ++column) {
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), expected.headerText(column));
        for (int row = 0; row < expected.rowCount(); ++row)
            QCOMPARE(model.index(row, column).data().toString(), expected.cellText(row, column));
    }
}

void TallyWindowsTest::modelPassesTester()
{
    frmSyukeiC window(*m_context);
    // The tester checks the model again when it signals a change, so the sorts and the new run
    // below are the actual test, with failures reported through QtTest.
    QAbstractItemModelTester tester(window.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Makes the selection model hold a persistent index, which each sort must carry along to the
    // moved row.
    window.grid()->setCurrentIndex(window.model()->index(1, 1));
    window.model()->sortRows(1, SortDirection::Descending);
    window.Jiko();
    window.model()->sortRows(0, SortDirection::Ascending);
}

void TallyWindowsTest::headerClicksToggleDescendingFirst()
{
    frmSyukei window(*m_context);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ClickHeader(window, 0);
    QCOMPARE(Column(window, 0), (QStringList{"/index.htm", "/b.html", "/a.gif"}));
    ClickHeader(window, 1);
    QCOMPARE(Column(window, 1), (QStringList{"4", "2", "1"}));
    ClickHeader(window, 1);
    QCOMPARE(Column(window, 1), (QStringList{"1", "2", "4"}));
    ClickHeader(window, 1);
    QCOMPARE(Column(window, 1), (QStringList{"4", "2", "1"}));
    // Each column keeps its own direction: column 0 was last descending, before the three clicks
    // on column 1, so this click turns it ascending. Starting descending at every change of column
    // would fail here.
    ClickHeader(window, 0);
    QCOMPARE(Column(window, 0), (QStringList{"/a.gif", "/b.html", "/index.htm"}));
}

void TallyWindowsTest::crossRowsSumToTotal_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("keys");
    const QStringList urls{"/a.gif", "/b.html", "/index.htm"};
    // Client addresses order as text.
    QTest::newRow("client x url") << 3 << -1 << QStringList{"10.0.0.2", "192.168.0.5", "9.1.1.1"};
    for (int unit = 0; unit < 7; ++unit)
        QTest::newRow(qPrintable(QStringLiteral("url x time %1").arg(unit))) << 1 << unit << urls;
}

void TallyWindowsTest::crossRowsSumToTotal()
{
    QFETCH(int, index);
    QFETCH(int, unit);
    QFETCH(QStringList, keys);
    const auto window = MakeWindow(index, *m_context);
    if (unit >= 0)
        static_cast<frmSyukeiC2 &>(*window).cmbDate->setCurrentIndex(unit);
    // The key's letter case is whichever form the database met first.
    QCOMPARE(Column(*window, 0).join(QLatin1Char('|')).toLower(), keys.join(QLatin1Char('|')));
    QCOMPARE(window->Label1[0]->text(), QStringLiteral("全ｱﾄﾞﾚｽ対象　[ %1件]").arg(keys.size()));
    const QAbstractItemModel &model = *window->model();
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ｱｸｾｽ集計"));
    qint64 all = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        qint64 sum = 0;
        // Column 0 is the key and column 1 the total, so the parts begin at 2. A total of 4 may
        // split as 3 + 1 or in another way; only the sum is fixed.
        for (int column = 2; column < model.columnCount(); ++column)
            sum += model.index(row, column).data().toString().toLongLong();
        QCOMPARE(sum, model.index(row, 1).data().toString().toLongLong());
        all += sum;
    }
    QCOMPARE(all, qint64(7));
}

void TallyWindowsTest::weekdayHeadingsSurviveSort()
{
    m_view.TargetChoice = TargetUrlChoice::SpecifiedUrl;
    m_view.TargetText = QStringLiteral("*.gif");
    frmSyukeiC2 window(*m_context);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.cmbDate->setCurrentIndex(int(TimeUnit::Weekday));
    // The .gif records fall on a Sunday and a Monday; the unit switch keeps the target.
    QCOMPARE(Headers(*window.model()), (QStringList{"対象URL", "ｱｸｾｽ集計", "日", "月"}));
    QCOMPARE(window.cmbTarget[0]->currentText(), QStringLiteral("指定URL"));
    QCOMPARE(window.cmbTarget[1]->currentText(), QStringLiteral("*.gif"));
    QCOMPARE(Column(window, 0), QStringList{"/a.gif"});
    ClickHeader(window, 3);
    QCOMPARE(Headers(*window.model()), (QStringList{"対象URL", "ｱｸｾｽ集計", "日", "月"}));
}

void TallyWindowsTest::timeUnitDefault_data()
{
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("unit");
    QTest::newRow("one day") << 1 << int(TimeUnit::Hour);
    QTest::newRow("two weeks") << 14 << int(TimeUnit::Weekday);
    QTest::newRow("30 days") << 30 << int(TimeUnit::Date);
    QTest::newRow("90 days") << 90 << int(TimeUnit::Month);
    QTest::newRow("400 days") << 400 << int(TimeUnit::Year);
    // A span of 0, before any measuring, is treated like a single day and gives the hour unit.
    QTest::newRow("unmeasured") << 0 << int(TimeUnit::Hour);
}

void TallyWindowsTest::timeUnitDefault()
{
    QFETCH(int, span);
    QFETCH(int, unit);
    // The window picks its unit while it is constructed, so the span has to be in place before
    // that.
    m_view.LogSpanDays = span;
    frmSyukeiC2 window(*m_context);
    QCOMPARE(window.cmbDate->currentIndex(), unit);
    QCOMPARE(window.cmbDate->count(), 7);
    TallySource source(m_app.DbName);
    QCOMPARE(Headers(*window.model()), [&] {
        const TallyGrid grid(RunUrlTimeTally(source, SqlCondition{}, *TimeUnitAt(unit)));
        QStringList texts;
        for (int column = 0; column < grid.columnCount(); ++column)
            texts << grid.headerText(column);
        return texts;
    }());
}

void TallyWindowsTest::specifiedUrlHistoryStored_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("section");
    QTest::newRow("url") << 0 << "TargetURL3";
    QTest::newRow("url x time") << 1 << "TargetURL4";
    QTest::newRow("client x url") << 3 << "TargetURL2";
}

void TallyWindowsTest::specifiedUrlHistoryStored()
{
    QFETCH(int, index);
    QFETCH(QString, section);
    m_store->Write(section, QStringLiteral("URL0"), QStringLiteral("/old*"));
    m_view.TargetChoice = TargetUrlChoice::SpecifiedUrl;
    // Blanks and capitals test two rules: the pattern is trimmed, and it matches without regard to
    // case, since /a.gif with its 2 records is found.
    m_view.TargetText = QStringLiteral(" *.GIF ");
    const auto window = MakeWindow(index, *m_context);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->cmbTarget[1]->isEnabled());
    const auto records = [&] {
        qint64 sum = 0;
        for (const QString &count : Column(*window, 1))
            sum += count.toLongLong();
        return sum;
    };
    QCOMPARE(records(), qint64(2));
    window->cmbTarget[1]->setEditText(QStringLiteral("/b*"));
    window->Jiko();
    QCOMPARE(records(), qint64(1));
    window->close();
    // The history has the newest first: /b* from the second run, then the opening pattern, trimmed
    // but with its capitals kept, then the older entry, moved from 0 to 2. An empty URL3 shows
    // that nothing was stored twice.
    QCOMPARE(m_store->Read(section, QStringLiteral("URL0")), QStringLiteral("/b*"));
    QCOMPARE(m_store->Read(section, QStringLiteral("URL1")), QStringLiteral("*.GIF"));
    QCOMPARE(m_store->Read(section, QStringLiteral("URL2")), QStringLiteral("/old*"));
    QCOMPARE(m_store->Read(section, QStringLiteral("URL3")), QString());
}

void TallyWindowsTest::sizeAndStateStoredAtClose_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("url") << 0 << "";
    QTest::newRow("url x time") << 1 << "3";
    QTest::newRow("client x url") << 3 << "2";
}

void TallyWindowsTest::sizeAndStateStoredAtClose()
{
    QFETCH(int, index);
    QFETCH(QString, suffix);
    const QString settingsSection = QStringLiteral("Settings");
    // The URL window's state key ends in 1 while its size keys have no number: SWinSize1 beside
    // SubWidth and SubHeight. The other two windows use one number in all three keys.
    const QString stateKey = QStringLiteral("SWinSize") + (suffix.isEmpty() ? QStringLiteral("1") : suffix);
    const QString widthKey = QStringLiteral("SubWidth") + suffix;
    const QString heightKey = QStringLiteral("SubHeight") + suffix;
    {
        const auto window = MakeWindow(index, *m_context);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->resize(700, 400);
        window->close();
        // After close() the unique_ptr still owns the window, so its resolution can be read here.
        const int dpi = window->logicalDpiX();
        // 0 stands for a normal window and 2 for a maximised one. The default of -1 tells a
        // missing key from a stored 0.
        QCOMPARE(m_store->ReadInt(settingsSection, stateKey, -1), 0);
        // Sizes are stored in twips, 1440 to the inch, so they do not depend on the screen: at 96
        // dpi 700 pixels give 10500 and 400 give 6000.
        QCOMPARE(m_store->ReadInt(settingsSection, widthKey, -1), int(std::lround(PixelsToTwips(700, dpi))));
        QCOMPARE(m_store->ReadInt(settingsSection, heightKey, -1),
                 int(std::lround(PixelsToTwips(400, window->logicalDpiY()))));
    }
    const QString widthBefore = m_store->Read(settingsSection, widthKey);
    {
        const auto window = MakeWindow(index, *m_context);
        QCOMPARE(window->width(), TwipsToPixels(widthBefore.toDouble(), window->logicalDpiX()));
        window->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->close();
        QCOMPARE(m_store->ReadInt(settingsSection, stateKey, -1), 2);
        // Closing while maximised changes the state but leaves the stored width alone. Were the
        // maximised width stored, the normal one would be lost.
        QCOMPARE(m_store->Read(settingsSection, widthKey), widthBefore);
    }
    const auto window = MakeWindow(index, *m_context);
    QVERIFY(window->windowState() & Qt::WindowMaximized);
}

void TallyWindowsTest::urlColumnWidthsStoredAndRestored()
{
    // 3000 twips are 200 pixels at 96 dpi. The value is written before the window is built, so
    // that its first run finds it.
    m_store->Write(QStringLiteral("ColWidth2"), QStringLiteral("colw0"), QStringLiteral("3000"));
    frmSyukei window(*m_context);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int dpi = window.grid()->logicalDpiX();
    QCOMPARE(window.grid()->columnWidth(0), TwipsToPixels(3000, dpi));
    const int defaultWidth = window.grid()->columnWidth(1);
    // A user's width survives a sort but not a new run.
    window.grid()->horizontalHeader()->resizeSection(0, 77);
    ClickHeader(window, 1);
    QCOMPARE(window.grid()->columnWidth(0), 77);
    window.Jiko();
    // The 77 was never stored, as storing happens at close, so the new run goes back to 3000
    // twips.
    QCOMPARE(window.grid()->columnWidth(0), TwipsToPixels(3000, dpi));
    window.grid()->horizontalHeader()->resizeSection(1, 150);
    window.close();
    // The expected value goes through pixels and back, as the grid holds whole pixels. At 100 dpi
    // 3000 twips become 208 pixels, and those come back as 2995.
    QCOMPARE(m_store->ReadInt(QStringLiteral("ColWidth2"), QStringLiteral("colw0"), -1),
             int(std::lround(PixelsToTwips(TwipsToPixels(3000, dpi), dpi))));
    QCOMPARE(m_store->ReadInt(QStringLiteral("ColWidth2"), QStringLiteral("colw1"), -1),
             int(std::lround(PixelsToTwips(150, dpi))));
    // If 150 happened to be the default width, the stored colw1 would prove nothing about the
    // resize.
    QVERIFY(defaultWidth != 150);
}

void TallyWindowsTest::failedRunAbortUnloads()
{
    m_app.DbName = m_env->dir() + QStringLiteral("missing.mdb");
    // Queued before the window is made, since the constructor runs the tally and asks at once.
    m_prompt->messageAnswers.enqueue(int(MsgResult::Abort));
    frmSyukei window(*m_context);
    QVERIFY(window.unloaded());
    QCOMPARE(m_prompt->messages.size(), 1);
    QCOMPARE(m_prompt->messages.first().buttons, MsgButtons::AbortRetryIgnore);
}

void TallyWindowsTest::thousandsOfUrlColumnsOpenAndScroll()
{
    m_app.DbName = m_env->dir() + QStringLiteral("wide.mdb");
    MakeLogMdb(m_app.DbName);
    constexpr int urls = 5000;
    {
        LogTableWriter writer(m_app.DbName);
        for (int i = 0; i < urls; ++i) {
            // Adding 100000 keeps six digits in each name, so text order equals number order and
            // the last column must be /page104999.htm.
            const std::string url = "/page" + std::to_string(100000 + i) + ".htm";
            LogRow row;
            row.clientAddress = i % 3 ? "10.0.0.1" : "10.0.0.2";
            row.accessTime = "2024-01-06 10:00:00";
            row.status = "200 OK";
            row.method = "GET";
            row.url = url;
            writer.append(row);
        }
        // The inner scope ends the writer after its commit, before MakeLogIndex works on the same
        // file.
        writer.commit();
    }
    MakeLogIndex(m_app.DbName);
    frmSyukeiC window(*m_context);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.model()->columnCount(), urls + 2);
    QCOMPARE(window.model()->rowCount(), 2);
    QCOMPARE(window.model()->headerData(urls + 1, Qt::Horizontal).toString(), QStringLiteral("/page104999.htm"));
    QScrollBar *bar = window.grid()->horizontalScrollBar();
    bar->setValue(bar->maximum());
    // Looks two pixels inside the right edge. A section past 2500 there shows that the bar really
    // moved the grid.
    QVERIFY(window.grid()->horizontalHeader()->visualIndexAt(window.grid()->viewport()->width() - 2) > urls / 2);
    ClickHeader(window, 1);
    QCOMPARE(Column(window, 0), (QStringList{"10.0.0.1", "10.0.0.2"}));
}

void TallyWindowsTest::replacedFileKeepsTheListsData_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("URL") << 0;
    QTest::newRow("URL x time") << 1;
    QTest::newRow("client x URL") << 3;
}

// Another file renamed over the one a list window has open (as an import
// into the same name does): the tally windows of that list window count
// the data it shows, not the new file's.
void TallyWindowsTest::replacedFileKeepsTheListsData()
{
    QFETCH(int, index);
    QMdiArea area;
    auto *list = new frmDataGrid(*m_context);
    area.addSubWindow(list);
    list->OpenView(ViewKind::AllAddresses);
    QStringList shown;
    // MakeWindow's result is a temporary, so the tally window is read and gone before the handler
    // returns. The click calls the handler directly, and shown is filled when click() comes back.
    connect(list, &frmDataGrid::tallyRequested, this,
            [&](int tally) { shown = AllTexts(*MakeWindow(tally, *m_context)); });
    list->panel()->cmdQ[size_t(index)]->click();
    const QStringList opened = shown;
    QVERIFY(opened.contains(QStringLiteral("/index.htm"), Qt::CaseInsensitive));
    const QString other = m_env->dir() + QStringLiteral("other.mdb");
    MakeRandomFixture(other, 300, 4);
    // rename gives the name to the new file; on POSIX systems a handle already open goes on
    // reading the old one.
    QVERIFY(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(m_app.DbName).constData()) == 0);
    list->panel()->cmdQ[size_t(index)]->click();
    QCOMPARE(shown, opened);
    // A tally window of no list window reads the file the name holds now.
    QVERIFY(AllTexts(*MakeWindow(index, *m_context)) != opened);
}

QTEST_MAIN(TallyWindowsTest)
#include "tst_TallyWindows.moc"
