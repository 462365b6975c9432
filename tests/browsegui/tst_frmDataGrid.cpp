/*
 * Drives the list window on a small log database with known rows and checks what a user sees:
 * captions, status text, columns, sorting, narrowing by URL, sizes and keys. Open() puts a view's
 * condition into the shared view state, lets the window count and show it, and places it in an MDI
 * area. The tests then click and type in the panel and compare the grid, the view state and the
 * settings store. Closing a window writes its column widths and URL history to that store, so
 * init() clears both before each test, after the previous cleanup() has closed its windows.
 */
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/DataGrid.h"
#include "analyzer/browse/ListControlPanel.h"
#include "analyzer/browse/ListWindowText.h"
#include "analyzer/browse/LogListModel.h"
#include "analyzer/browse/TargetUrlHistory.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/shell/MdiArrange.h"
#include "common/Twips.h"
#include "common/ErrorReport.h"
#include "common/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace quilvo;

// Declared as metatypes so that QTest's data columns can carry the enums as typed values.
Q_DECLARE_METATYPE(quilvo::ViewKind)
Q_DECLARE_METATYPE(quilvo::AccessFilter)

namespace {

// Above one thousand, so captions and byte counts also show the thousands separator.
constexpr int kRows = 1234;
// The time of the last row: 1233 minutes after midnight is 20 hours and 33 minutes.
const QString kNewest = QStringLiteral("2024/01/06 20:33:00");

// Row i at 00:00 + i minutes; every tenth an error; the first twelve ask for
// /special/*.gif, the next three for /it's.htm; bytes a permutation of 0..1233.
void WriteFixture(const QString &path)
{
    // The tables have to exist before the writer opens the file.
    MakeLogMdb(path);
    LogTableWriter writer(path);
    const QDateTime base(QDate(2024, 1, 6), QTime(0, 0));
    for (int i = 0; i < kRows; ++i) {
        // Every fourth row gets a 192.168.1 address, 309 in all, and the other 925 a 203.0.113
        // address, so the private, the global and the specified view all have rows.
        const std::string address = (i % 4 == 0 ? "192.168.1." : "203.0.113.") + std::to_string(i % 200);
        const std::string user = "u" + std::to_string(i % 5);
        const std::string time = base.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        // Rows 0 to 11 give the twelve gif files and 12 to 14 the three with a quote in the name.
        // The remaining 1219 have page URLs, so excluding those leaves 15.
        const std::string url = i < 12   ? "/special/s" + std::to_string(i) + ".gif"
                                : i < 15 ? std::string("/it's.htm")
                                         : "/page" + std::to_string(i) + ".htm";
        LogRow row;
        row.clientAddress = address;
        row.userName = user;
        row.accessTime = time;
        // 37 and 1234 share no factor, so each value from 0 to 1233 comes up exactly once and a
        // sort by bytes has one possible order.
        row.bytes = (i * 37) % kRows;
        // Rows 0, 10, up to 1230 are errors: 124 of them, which leaves 1110 normal rows.
        row.status = i % 10 == 0 ? "404 Not Found" : "200 OK";
        row.method = "GET";
        row.url = url;
        writer.append(row);
    }
}

// Gives the model's column numbers in ascending order, whatever order the header shows them in.
QList<int> ShownColumns(const frmDataGrid &w)
{
    QList<int> shown;
    for (int i = 0; i < w.model()->columnCount(); ++i)
        if (!w.grid()->isColumnHidden(i))
            shown.append(i);
    return shown;
}

// The panel shows at its full height and ends above the grid.
bool PanelWhole(const frmDataGrid &w)
{
    const ListControlPanel &panel = *w.panel();
    const QWidget &strip = *panel.parentWidget(); // the part of the panel that shows
    // The strip's lower edge is mapped into the window's coordinates, because the strip and the
    // grid need not share a parent.
    const int stripBottom = strip.mapTo(&w, QPoint(0, strip.height())).y();
    // The panel has at least its minimum height, the strip cuts nothing off it, and the strip ends
    // no lower than the grid begins. The width is left out on purpose, as a narrow window scrolls
    // the panel sideways.
    return panel.height() >= panel.minimumSizeHint().height() && strip.height() >= panel.height() &&
           stripBottom <= w.grid()->geometry().top();
}

// At least one whole row fits under the header.
bool ShowsRows(const frmDataGrid &w)
{
    return w.grid()->viewport()->height() >= w.grid()->verticalHeader()->defaultSectionSize();
}

// Returns the text as displayed, so a byte count of 1233 reads as 1,233.
QString Cell(const frmDataGrid &w, int row, int column)
{
    return w.model()->data(w.model()->index(row, column)).toString();
}

} // namespace

class tst_frmDataGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensNewestFirst_data();
    void opensNewestFirst();
    void columnChoice();
    void headerSortAndRefresh();
    void targetRefreshShrinksTail();
    void typedUrlIsBoundAndRemembered();
    void emptyHistoryKeepsAnotherWindowsHistory();
    void columnWidthsInTwips();
    void unstoredWidthsFitTheirText();
    void narrowWindowKeepsPanelTexts();
    void panelStaysWholeAboveGrid_data();
    void panelStaysWholeAboveGrid();
    void restoredWindowOpensAtDesignSize();
    void urlColumnTakesSpareWidth_data();
    void urlColumnTakesSpareWidth();
    void fiveTiledWindowsEachShowRows_data();
    void fiveTiledWindowsEachShowRows();
    void lastWindowSetsStatus();
    void keysAndButtons();
    void pagingKeysReachGridFromEveryControl_data();
    void pagingKeysReachGridFromEveryControl();
    void emptyViewAndMissingDatabase();
    void windowStateFollowsTheWindow();

private:
    frmDataGrid *Open(ViewKind kind, AccessFilter filter = AccessFilter::All, const QString &address = {});
    void ChooseTarget(frmDataGrid &w, TargetUrlChoice choice, const QString &text = {});
    void ClickHeader(frmDataGrid &w, int column);
    // The window is the direct child of its MDI frame, which is what gets resized, maximised and
    // closed.
    QMdiSubWindow *Host(frmDataGrid &w) { return qobject_cast<QMdiSubWindow *>(w.parentWidget()); }

    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    SettingsStore store{kAnalyzerApplication};
    ApplicationState app;
    ViewState view;
    AnalyzerSettings settings;
    QString status;
    // Read by the context through a callback, so Open() has to set it before it creates the
    // window.
    AccessFilter filter = AccessFilter::All;
    // Members are initialised in the order of declaration, so the context stands below everything
    // it is built from.
    BrowseContext context{
        app, view, settings, store, [this](const QString &text) { status = text; }, [this] { return filter; }};
    // Declared last and therefore destroyed first, so no window is left in it when the context
    // goes.
    QMdiArea area;
};

void tst_frmDataGrid::initTestCase()
{
    app = MakeApplicationState(env.dir(), env.dir(), {});
    app.DbName = env.dir() + QStringLiteral("list.mdb");
    WriteFixture(app.DbName);
    // The status text opens with this period; since the fixture covers a single day, it reads
    // 【2024.01.06】.
    app.LogPeriod = MakeLogIndex(app.DbName);
    app.TotalRecords = kRows;
    // These three fields are columns 0, 2 and 6, the ones a window shows while Check1 is on.
    app.DisplayedFields = SetDisplayedFields(QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,接続日時,対象URL"));
    settings = AnalyzerSettings::Load(store, env.dir());
    area.resize(900, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
}

void tst_frmDataGrid::init()
{
    // Without this a test would open with the widths or the URL history that the previous test's
    // windows stored on closing.
    store.Delete(QLatin1String(settings::kColWidth));
    store.Delete(QLatin1String(settings::kTargetUrl0));
    status.clear();
    filter = AccessFilter::All;
    prompt.messages.clear();
}

void tst_frmDataGrid::cleanup()
{
    area.closeAllSubWindows();
    // A window that refused to close would carry over into the next test, so it is reported here.
    QCOMPARE(area.subWindowList().size(), 0);
}

frmDataGrid *tst_frmDataGrid::Open(ViewKind kind, AccessFilter viewFilter, const QString &address)
{
    filter = viewFilter;
    ViewConditionInputs inputs;
    inputs.filter = viewFilter;
    inputs.specified.pattern = address;
    // A fresh query row for each window, so the record count checked later is the one this window
    // wrote.
    view.ViewQuery(kind) = ViewQueryRow::ForCondition(BuildKindCondition(kind, inputs).condition);
    auto *w = new frmDataGrid(context);
    w->OpenView(kind);
    // The area takes the window over; the returned pointer is good only until its frame is closed.
    area.addSubWindow(w)->showNormal();
    return w;
}

void tst_frmDataGrid::ChooseTarget(frmDataGrid &w, TargetUrlChoice choice, const QString &text)
{
    QComboBox *choices = w.panel()->cmbTarget[0];
    choices->setCurrentIndex(int(choice));
    // QComboBox does not send activated for a change made by code, and the panel needs that signal
    // to enable or clear the URL box.
    emit choices->activated(int(choice));
    // The other choices take no typed text, so the argument is ignored for them.
    if (choice == TargetUrlChoice::SpecifiedUrl)
        w.panel()->cmbTarget[1]->setEditText(text);
}

void tst_frmDataGrid::ClickHeader(frmDataGrid &w, int column)
{
    QHeaderView *header = w.grid()->horizontalHeader();
    // The middle of the section keeps the press away from the edges, where the header would start
    // a resize.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void tst_frmDataGrid::opensNewestFirst_data()
{
    QTest::addColumn<ViewKind>("kind");
    QTest::addColumn<AccessFilter>("viewFilter");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("newest");
    QTest::newRow("all") << ViewKind::AllAddresses << AccessFilter::All << "全ｱﾄﾞﾚｽ表示：抽出件数 1,234件" << 1234
                         << "全ｱﾄﾞﾚｽ対象" << kNewest;
    QTest::newRow("all, normal only") << ViewKind::AllAddresses << AccessFilter::NormalOnly
                                      << "全ｱﾄﾞﾚｽ表示(正常ｱｸｾｽ分)：抽出件数 1,110件" << 1110
                                      << "全ｱﾄﾞﾚｽ対象[正常ｱｸｾｽ分のみ]" << kNewest;
    // The error view ignores the normal-only filter: it still counts 124, its texts carry no
    // filter note, and its newest row is 1230, at 20:30.
    QTest::newRow("errors, switch on") << ViewKind::AccessErrors << AccessFilter::NormalOnly
                                       << "ｱｸｾｽｴﾗｰ表示：抽出件数 124件" << 124 << "ｱｸｾｽｴﾗｰ対象"
                                       << "2024/01/06 20:30:00";
}

void tst_frmDataGrid::opensNewestFirst()
{
    QFETCH(ViewKind, kind);
    QFETCH(AccessFilter, viewFilter);
    QFETCH(QString, caption);
    QFETCH(int, count);
    QFETCH(QString, description);
    frmDataGrid *w = Open(kind, viewFilter);
    QCOMPARE(w->windowTitle(), caption);
    // The frame has to repeat the window's caption, as it is the frame that shows it in the area.
    QCOMPARE(Host(*w)->windowTitle(), caption);
    QCOMPARE(w->GetQdat(), kind);
    QCOMPARE(w->panel()->Frame1->title(), ViewFrameCaption(kind));
    QCOMPARE(w->model()->rowCount(), count);
    QCOMPARE(view.ViewQuery(kind).RecordCount, count);
    QCOMPARE(view.CurrentViewKind, kind);
    QTEST(Cell(*w, 0, 2), "newest");
    // The count is cut out of the caption, so both texts must agree on it. For the normal-only row
    // this gives 抽出件数 1,110件（全ｱﾄﾞﾚｽ対象[正常ｱｸｾｽ分のみ]）.
    QCOMPARE(status, QStringLiteral("【2024.01.06】総ﾚｺｰﾄﾞ数 1,234件 ／ 抽出件数 ") +
                         caption.section(QStringLiteral("抽出件数 "), 1) + QStringLiteral("（") + description +
                         QStringLiteral("）"));
}

void tst_frmDataGrid::columnChoice()
{
    frmDataGrid *w = Open(ViewKind::AccessErrors);
    QVERIFY(w->panel()->Check1->isChecked());
    // The error view adds the status column, 4, to the three displayed fields.
    QCOMPARE(ShownColumns(*w), (QList<int>{0, 2, 4, 6}));
    w->panel()->Check1->setChecked(false);
    QCOMPARE(ShownColumns(*w), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Both columns are resized while every column shows. Hiding the unselected ones and showing
    // them again must keep the widths, for column 0, which stays visible, and for column 1, which
    // does not.
    w->grid()->horizontalHeader()->resizeSection(0, 150);
    w->grid()->horizontalHeader()->resizeSection(1, 140);
    w->panel()->Check1->setChecked(true);
    QCOMPARE(ShownColumns(*w), (QList<int>{0, 2, 4, 6}));
    QVERIFY(std::abs(w->grid()->columnWidth(0) - 150) <= 1);
    w->panel()->Check1->setChecked(false);
    QVERIFY(std::abs(w->grid()->columnWidth(1) - 140) <= 1);

    // A view other than the errors shows only the displayed fields, without column 4.
    frmDataGrid *all = Open(ViewKind::AllAddresses);
    QCOMPARE(ShownColumns(*all), (QList<int>{0, 2, 6}));
}

void tst_frmDataGrid::headerSortAndRefresh()
{
    frmDataGrid *w = Open(ViewKind::AllAddresses);
    // Column 3 is hidden while Check1 is on and could not be clicked.
    w->panel()->Check1->setChecked(false);
    ClickHeader(*w, 3);
    QCOMPARE(Cell(*w, 0, 3), QStringLiteral("0"));
    ClickHeader(*w, 3);
    QCOMPARE(Cell(*w, 0, 3), QStringLiteral("1,233"));
    // Checks the far end too, so that the descending order holds over the whole list and not just
    // on the first screen.
    QCOMPARE(Cell(*w, kRows - 1, 3), QStringLiteral("0"));
    // A first click on another column ascends again, although column 3 was descending.
    ClickHeader(*w, 0);
    QCOMPARE(Cell(*w, 0, 0), QStringLiteral("192.168.1.0"));
    QCOMPARE(w->model()->rowCount(), kRows);
    // The refresh drops the header sort and goes back to the newest row first, with the count
    // unchanged.
    QTest::mouseClick(w->panel()->cmdSh, Qt::LeftButton);
    QCOMPARE(Cell(*w, 0, 2), kNewest);
    QCOMPARE(w->model()->rowCount(), kRows);
    QCOMPARE(w->windowTitle(), QStringLiteral("全ｱﾄﾞﾚｽ表示：抽出件数 1,234件"));
    ClickHeader(*w, 3);
    QCOMPARE(Cell(*w, 0, 3), QStringLiteral("0")); // column 3's next click ascends again
}

void tst_frmDataGrid::targetRefreshShrinksTail()
{
    frmDataGrid *w = Open(ViewKind::AllAddresses);
    QCOMPARE(w->windowTitle(), QStringLiteral("全ｱﾄﾞﾚｽ表示：抽出件数 1,234件"));
    QVERIFY(!w->panel()->cmbTarget[1]->isEnabled());
    QCOMPARE(w->panel()->cmbTarget[0]->currentText(), QStringLiteral("全URL"));
    ChooseTarget(*w, TargetUrlChoice::SpecifiedUrl, QStringLiteral("/special/*"));
    QVERIFY(w->panel()->cmbTarget[1]->isEnabled());
    QVERIFY(w->panel()->Label1[2]->isEnabled());
    QTest::mouseClick(w->panel()->cmdSh, Qt::LeftButton);
    // The count in the caption gets shorter, from 1,234 to 12, and no digit of the old one may
    // remain.
    QCOMPARE(w->windowTitle(), QStringLiteral("全ｱﾄﾞﾚｽ表示：抽出件数 12件"));
    QCOMPARE(w->model()->rowCount(), 12);
    QCOMPARE(view.ViewQuery(ViewKind::AllAddresses).RecordCount, 12);
    // The URL narrows this refresh only and does not enter the view's own condition, which is how
    // choosing all URLs below brings back the full 1,234.
    QVERIFY(view.ViewQuery(ViewKind::AllAddresses).ViewCondition.isEmpty());
    QVERIFY(status.endsWith(QStringLiteral("抽出件数 12件（全ｱﾄﾞﾚｽ対象）")));
    ChooseTarget(*w, TargetUrlChoice::AllUrls);
    QVERIFY(!w->panel()->cmbTarget[1]->isEnabled());
    // Leaving the specified choice clears the typed text as well as disabling the box.
    QVERIFY(w->panel()->cmbTarget[1]->currentText().isEmpty());
    QTest::mouseClick(w->panel()->cmdSh, Qt::LeftButton);
    QCOMPARE(w->windowTitle(), QStringLiteral("全ｱﾄﾞﾚｽ表示：抽出件数 1,234件"));
}

void tst_frmDataGrid::typedUrlIsBoundAndRemembered()
{
    frmDataGrid *w = Open(ViewKind::AllAddresses);
    // The quote would end a string in a query that was pasted together, and NOT asks for the rows
    // that do not match.
    QStringList typed{QStringLiteral("/it's*"), QStringLiteral("NOT /page*")};
    for (int i = 0; i < 10; ++i)
        typed.append(QStringLiteral("/x%1").arg(i));
    // Three rows have the quoted name, and 15 of the 1234 are not page URLs.
    const QList<int> counts{3, 15};
    for (int i = 0; i < typed.size(); ++i) {
        // Twelve entries go into a history of ten, so the first two typed drop out and /x9 down to
        // /x0 remain.
        ChooseTarget(*w, TargetUrlChoice::SpecifiedUrl, typed[i]);
        QTest::mouseClick(w->panel()->cmdSh, Qt::LeftButton);
        if (i < counts.size())
            QCOMPARE(w->model()->rowCount(), counts[i]);
    }
    QVERIFY(prompt.messages.isEmpty());
    // Differs from /x5 only in letter case, so it adds no entry and the order stays as it was.
    ChooseTarget(*w, TargetUrlChoice::SpecifiedUrl, QStringLiteral("/X5"));
    QTest::mouseClick(w->panel()->cmdSh, Qt::LeftButton);
    QStringList expected;
    for (int i = 9; i >= 0; --i)
        expected.append(QStringLiteral("/x%1").arg(i));
    QCOMPARE(w->panel()->cmbTarget[1]->count(), 10);
    QCOMPARE(w->panel()->cmbTarget[1]->itemText(0), expected.first());
    // The history reaches the store when the window closes, with URL0 as the newest entry.
    Host(*w)->close();
    QCOMPARE(store.Read(QLatin1String(settings::kTargetUrl0), QStringLiteral("URL0")), expected.first());
    QCOMPARE(store.Read(QLatin1String(settings::kTargetUrl0), QStringLiteral("URL9")), expected.last());

    frmDataGrid *again = Open(ViewKind::AllAddresses);
    QStringList items;
    for (int i = 0; i < again->panel()->cmbTarget[1]->count(); ++i)
        items.append(again->panel()->cmbTarget[1]->itemText(i));
    QCOMPARE(items, expected);
    // A new window offers the stored history but starts with all URLs, so the box stays disabled.
    QVERIFY(!again->panel()->cmbTarget[1]->isEnabled());
}

void tst_frmDataGrid::emptyHistoryKeepsAnotherWindowsHistory()
{
    const QString section = QLatin1String(settings::kTargetUrl0);
    frmDataGrid *all = Open(ViewKind::AllAddresses);
    frmDataGrid *errors = Open(ViewKind::AccessErrors);
    // Matches no row of the fixture; a pattern is remembered even when it finds nothing.
    ChooseTarget(*errors, TargetUrlChoice::SpecifiedUrl, QStringLiteral("/twiki/*"));
    QTest::mouseClick(errors->panel()->cmdSh, Qt::LeftButton);
    QCOMPARE(errors->windowTitle(), QStringLiteral("ｱｸｾｽｴﾗｰ表示：抽出件数 0件"));
    Host(*errors)->close();
    QCOMPARE(store.Read(section, QStringLiteral("URL0")), QStringLiteral("/twiki/*"));
    // The all-address window opened before with nothing typed; closing it (as
    // the program's end does) leaves the history the other window wrote.
    QVERIFY(all->panel()->cmbTarget[1]->count() == 0);
    area.closeAllSubWindows();
    QCOMPARE(ReadList(store, section, QStringLiteral("URL"), TargetUrlHistory::kCapacity),
             QStringList({QStringLiteral("/twiki/*")}));
}

void tst_frmDataGrid::columnWidthsInTwips()
{
    const QString section = QLatin1String(settings::kColWidth);
    // Widths are stored in twips, 1440 to the inch: 2880 is two inches, or 192 pixels at 96 dpi.
    store.Write(section, QStringLiteral("colw0"), QStringLiteral("2880"));
    // Column 1 is hidden in this view, and its stored width must still be there unchanged after
    // the window has closed.
    store.Write(section, QStringLiteral("colw1"), QStringLiteral("1500"));
    frmDataGrid *w = Open(ViewKind::AllAddresses);
    const int dpi = w->grid()->logicalDpiX();
    QCOMPARE(w->grid()->columnWidth(0), TwipsToPixels(2880, dpi));
    w->grid()->horizontalHeader()->resizeSection(0, 150);
    // The URL column's own width, without what it shows of the window's spare width.
    const int urlWidth = w->grid()->fittingColumnWidth(6, ColumnSampleText(6));
    Host(*w)->close();
    // 150 pixels at 96 dpi are 150 * 1440 / 96 = 2250 twips.
    QCOMPARE(store.Read(section, QStringLiteral("colw0")), QString::number(std::lround(150 * 1440.0 / dpi)));
    QCOMPARE(store.Read(section, QStringLiteral("colw1")), QStringLiteral("1500"));
    QCOMPARE(store.Read(section, QStringLiteral("colw6")), QString::number(std::lround(urlWidth * 1440.0 / dpi)));

    frmDataGrid *again = Open(ViewKind::AllAddresses);
    // Allows one pixel for rounding on the way to twips and back.
    QVERIFY(std::abs(again->grid()->columnWidth(0) - 150) <= 1);
    again->panel()->Check1->setChecked(false);
    QCOMPARE(again->grid()->columnWidth(1), TwipsToPixels(1500, dpi));
}

void tst_frmDataGrid::unstoredWidthsFitTheirText()
{
    frmDataGrid *w = Open(ViewKind::AccessErrors);
    w->panel()->Check1->setChecked(false);
    const DataGrid &grid = *w->grid();
    const QFontMetrics cell = grid.fontMetrics();
    const QFontMetrics header = grid.horizontalHeader()->fontMetrics();
    // Long samples of the time and the status column; with nothing stored, each has to fit its
    // column with more than 4 pixels to spare.
    const struct {
        int column;
        QString text;
    } longest[] = {{2, QStringLiteral("2004/03/12 21:15:07")}, {4, QStringLiteral("404(存在しないﾘｿｰｽ)")}};
    for (const auto &[column, text] : longest)
        QVERIFY2(grid.columnWidth(column) > cell.horizontalAdvance(text) + 4, qPrintable(text));
    // The header has its own font, so the titles are measured separately from the cells.
    for (int i = 0; i < w->model()->columnCount(); ++i) {
        const QString title = w->model()->headerData(i, Qt::Horizontal).toString();
        QVERIFY2(grid.columnWidth(i) > header.horizontalAdvance(title), qPrintable(title));
    }
    QVERIFY(grid.columnWidth(6) > grid.columnWidth(2));
}

void tst_frmDataGrid::narrowWindowKeepsPanelTexts()
{
    frmDataGrid *w = Open(ViewKind::AllAddresses);
    Host(*w)->resize(360, 300);
    // The window takes on its frame's new size through the event loop, so the widths are checked
    // only after the two agree.
    QTRY_COMPARE(w->width(), Host(*w)->contentsRect().width());
    const ListControlPanel &panel = *w->panel();
    // Controls whose text cannot scroll and would be cut off when squeezed. The editable URL box
    // is not among them.
    const QList<QWidget *> fixedTexts{panel.cmdQ[0],   panel.cmdQ[1],   panel.cmdQ[2], panel.cmdQ[3],
                                      panel.cmdPrn,    panel.cmdCancel, panel.cmdSh,   panel.Check1,
                                      panel.Label1[1], panel.Label1[2], panel.Frame1,  panel.cmbTarget[0]};
    for (const QWidget *control : fixedTexts)
        QVERIFY2(control->width() >= control->sizeHint().width(), control->metaObject()->className());
    // The grid keeps the window's width; the panel scrolls instead.
    QVERIFY(panel.width() > w->width());
    QVERIFY(w->grid()->width() <= w->width());
}

void tst_frmDataGrid::panelStaysWholeAboveGrid_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("maximised") << QStringList{"maximise"};
    QTest::newRow("restored after maximised") << QStringList{"maximise", "restore"};
    QTest::newRow("maximised again") << QStringList{"maximise", "restore", "maximise"};
    QTest::newRow("narrow, then maximised") << QStringList{"narrow", "maximise"};
    QTest::newRow("narrow, maximised, restored") << QStringList{"narrow", "maximise", "restore"};
}

void tst_frmDataGrid::panelStaysWholeAboveGrid()
{
    QFETCH(QStringList, steps);
    frmDataGrid *w = Open(ViewKind::AllAddresses);
    QMdiSubWindow *host = Host(*w);
    // The check runs after each step and not just at the end, so a failure names the step that
    // caused it.
    for (const QString &step : steps) {
        if (step == QLatin1String("maximise"))
            host->showMaximized();
        else if (step == QLatin1String("restore"))
            host->showNormal();
        else
            host->resize(360, 300);
        // The layout follows the new size with a delay, so this waits. Once the panel is whole,
        // the grid must also have room for a row.
        QTRY_VERIFY2(PanelWhole(*w), qPrintable(step));
        QVERIFY(ShowsRows(*w));
    }
}

void tst_frmDataGrid::restoredWindowOpensAtDesignSize()
{
    frmDataGrid *w = Open(ViewKind::AllAddresses);
    // The design size is in twips; at 96 dpi, 15 twips to the pixel, it comes to 668 by 409
    // pixels.
    const QSize design(TwipsToPixels(10020, w->logicalDpiX()), TwipsToPixels(6135, w->logicalDpiY()));
    QCOMPARE(w->size(), design);
    Host(*w)->showMaximized();
    Host(*w)->showNormal();
    // The size before maximising must come back exactly, without the panel or the grid having
    // changed it.
    QTRY_COMPARE(w->size(), design);
}

// A maximised window leaves no empty space beside the columns: the URL column
// takes it, and gives it back (unstored) when the window is restored.
void tst_frmDataGrid::urlColumnTakesSpareWidth_data()
{
    QTest::addColumn<bool>("allColumns");
    QTest::newRow("選択情報のみ") << false;
    QTest::newRow("every column") << true;
}

void tst_frmDataGrid::urlColumnTakesSpareWidth()
{
    QFETCH(bool, allColumns);
    // Wide enough that the maximised window has room to spare beside the columns; the area is set
    // back to 900 by 600 at the end for the other tests.
    area.resize(1400, 700);
    frmDataGrid *w = Open(ViewKind::AllAddresses);
    w->panel()->Check1->setChecked(!allColumns);
    const DataGrid &grid = *w->grid();
    // The width the URL column needs for its own text, without any spare width. This is what the
    // store must hold in the end.
    const int own = grid.fittingColumnWidth(6, ColumnSampleText(6));
    const auto othersWidth = [&grid] {
        int sum = 0;
        // Hidden columns and the URL column itself count as zero.
        for (int i = 0; i < grid.model()->columnCount(); ++i)
            sum += grid.isColumnHidden(i) || i == 6 ? 0 : grid.columnWidth(i);
        return sum;
    };
    Host(*w)->showMaximized();
    // The columns have to fill the viewport to the pixel: less would leave a gap, more would bring
    // up a scroll bar.
    QTRY_COMPARE(othersWidth() + grid.columnWidth(6), grid.viewport()->width());
    QVERIFY(grid.columnWidth(6) > own);
    Host(*w)->showNormal();
    // Restored, the column takes what the others leave but never less than its own width. With a
    // viewport of 650, others of 400 and an own width of 300 it stays at 300; with others of 200
    // it grows to 450.
    QTRY_COMPARE(grid.columnWidth(6), std::max(own, grid.viewport()->width() - othersWidth()));
    // Read before the close, because the grid must not be used after it.
    const int dpi = grid.logicalDpiX();
    Host(*w)->close();
    area.resize(900, 600);
    QCOMPARE(store.Read(QLatin1String(settings::kColWidth), QStringLiteral("colw6")),
             QString::number(std::lround(own * 1440.0 / dpi)));
}

void tst_frmDataGrid::fiveTiledWindowsEachShowRows_data()
{
    QTest::addColumn<bool>("stacked");
    QTest::newRow("上下に並べて表示") << true;
    QTest::newRow("左右に並べて表示") << false;
}

void tst_frmDataGrid::fiveTiledWindowsEachShowRows()
{
    QFETCH(bool, stacked);
    // The list is filled from left to right, so the error window is opened last and is the active
    // one.
    const QList<frmDataGrid *> windows{
        Open(ViewKind::AllAddresses), Open(ViewKind::PrivateAddresses), Open(ViewKind::GlobalAddresses),
        Open(ViewKind::SpecifiedAddress, AccessFilter::All, QStringLiteral("203.*")), Open(ViewKind::AccessErrors)};
    // Tiling has to cope with a maximised window, which would otherwise cover the others.
    Host(*windows.first())->showMaximized();
    if (stacked)
        TileStacked(area);
    else
        TileSideBySide(area);
    const QRect space = area.viewport()->rect();
    for (int i = 0; i < windows.size(); ++i) {
        frmDataGrid &w = *windows[i];
        const QRect placed = Host(w)->geometry();
        QVERIFY2(space.contains(placed), qPrintable(w.windowTitle()));
        // Compares with the windows placed earlier only, so each pair is checked once.
        for (int j = 0; j < i; ++j)
            QVERIFY(!placed.intersects(Host(*windows[j])->geometry()));
        // This check waits for the layout, and the panel check after it relies on that and does
        // not wait.
        QTRY_VERIFY2(ShowsRows(w), qPrintable(w.windowTitle()));
        QVERIFY2(PanelWhole(w), qPrintable(w.windowTitle()));
    }
}

void tst_frmDataGrid::lastWindowSetsStatus()
{
    frmDataGrid *all = Open(ViewKind::AllAddresses);
    frmDataGrid *errors = Open(ViewKind::AccessErrors);
    QVERIFY(status.endsWith(QStringLiteral("（ｱｸｾｽｴﾗｰ対象）")));
    // The status text follows the active window, not the one opened last.
    area.setActiveSubWindow(Host(*all));
    QTRY_VERIFY(status.endsWith(QStringLiteral("抽出件数 1,234件（全ｱﾄﾞﾚｽ対象）")));
    // The text goes back to its idle word only when no list window is left; one is still open
    // here.
    Host(*errors)->close();
    QVERIFY(status != QStringLiteral("ｽﾃｰﾀｽ"));
    Host(*all)->close();
    QCOMPARE(status, QStringLiteral("ｽﾃｰﾀｽ"));
}

void tst_frmDataGrid::keysAndButtons()
{
    frmDataGrid *w = Open(ViewKind::AllAddresses);
    DataGrid *grid = w->grid();
    QCOMPARE(grid->currentIndex().row(), 0);
    QTest::keyClick(grid, Qt::Key_PageDown);
    // A page is two rows less than the grid shows, and at least one row, so that a very low window
    // still moves.
    const int page = std::max(1, grid->visibleRows() - 2);
    QCOMPARE(grid->currentIndex().row(), page);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Left);
    // Down adds one row and Left leaves the row as it is.
    QCOMPARE(grid->currentIndex().row(), page + 1);
    QTest::keyClick(grid, Qt::Key_PageUp);
    // From page + 1, one page up leads to row 1 and not to the top.
    QCOMPARE(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->currentIndex().row(), kRows - 1);
    QCOMPARE(Cell(*w, kRows - 1, 2), QStringLiteral("2024/01/06 00:00:00"));
    QVERIFY(w->model()->pagesRead() <= 3); // the first and the last screens, not every row between
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(grid->currentIndex().row(), 0);
    // Escape only sets a flag that a running output can look at; the window itself stays open.
    QVERIFY(!w->outputCancelRequested());
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(w->outputCancelRequested());

    QSignalSpy tally(w, &frmDataGrid::tallyRequested);
    QSignalSpy output(w, &frmDataGrid::outputRequested);
    ChooseTarget(*w, TargetUrlChoice::SpecifiedUrl, QStringLiteral("*.gif"));
    QTest::mouseClick(w->panel()->cmdQ[2], Qt::LeftButton);
    QCOMPARE(tally.size(), 1);
    // The signal carries the number of the button pressed.
    QCOMPARE(tally.at(0).at(0).toInt(), 2);
    // The target choice is copied into the view state along with the request, so the receiver
    // finds it there.
    QCOMPARE(view.TargetChoice, TargetUrlChoice::SpecifiedUrl);
    QCOMPARE(view.TargetText, QStringLiteral("*.gif"));
    QCOMPARE(view.CurrentViewKind, ViewKind::AllAddresses);
    ChooseTarget(*w, TargetUrlChoice::HomePage);
    QTest::mouseClick(w->panel()->cmdQ[0], Qt::LeftButton);
    QCOMPARE(view.TargetChoice, TargetUrlChoice::HomePage);
    // A choice without typed text must also clear the pattern left by the request before.
    QVERIFY(view.TargetText.isEmpty());
    QTest::mouseClick(w->panel()->cmdPrn, Qt::LeftButton);
    QCOMPARE(output.size(), 1);
}

void tst_frmDataGrid::pagingKeysReachGridFromEveryControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("pages"); // expected move: pages * page + rows
    QTest::addColumn<int>("rows");
    // One page down from the start row: pages is 1 and rows is 0.
    QTest::newRow("url box, Page Down") << "url" << int(Qt::Key_PageDown) << 1 << 0;
    QTest::newRow("url box, Page Up") << "url" << int(Qt::Key_PageUp) << -1 << 0;
    QTest::newRow("url box, Down") << "url" << int(Qt::Key_Down) << 0 << 1;
    QTest::newRow("url box, Up") << "url" << int(Qt::Key_Up) << 0 << -1;
    // Left and right belong to the text, so the grid must not move; the test checks the cursor
    // instead.
    QTest::newRow("url box, Left moves the cursor") << "url" << int(Qt::Key_Left) << 0 << 0;
    QTest::newRow("choice list, Page Down") << "choice" << int(Qt::Key_PageDown) << 1 << 0;
    QTest::newRow("choice list, Up") << "choice" << int(Qt::Key_Up) << 0 << -1;
    QTest::newRow("refresh button, Down") << "refresh" << int(Qt::Key_Down) << 0 << 1;
    QTest::newRow("column check, Page Down") << "check" << int(Qt::Key_PageDown) << 1 << 0;
}

void tst_frmDataGrid::pagingKeysReachGridFromEveryControl()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, pages);
    QFETCH(int, rows);
    // A history, so that a combo box that kept the key would put an entry in place of the typed text.
    store.Write(QLatin1String(settings::kTargetUrl0), QStringLiteral("URL0"), QStringLiteral("/page1*"));
    store.Write(QLatin1String(settings::kTargetUrl0), QStringLiteral("URL1"), QStringLiteral("/page2*"));
    frmDataGrid *w = Open(ViewKind::AllAddresses);
    const QString typed = QStringLiteral("/special/*");
    ChooseTarget(*w, TargetUrlChoice::SpecifiedUrl, typed);
    QLineEdit *urlBox = w->panel()->cmbTarget[1]->lineEdit();
    const int cursor = urlBox->cursorPosition();
    DataGrid *grid = w->grid();
    const int page = std::max(1, grid->visibleRows() - 2);
    // Starts two pages down, so that Page Up and Up have room and are not stopped at the first
    // row.
    const int start = 2 * page;
    grid->setCurrentIndex(w->model()->index(start, 0));
    const QHash<QString, QWidget *> controls{{QStringLiteral("url"), urlBox},
                                             {QStringLiteral("choice"), w->panel()->cmbTarget[0]},
                                             {QStringLiteral("refresh"), w->panel()->cmdSh},
                                             {QStringLiteral("check"), w->panel()->Check1}};
    // The key goes to the control that has the focus, not to the grid, which must still make the
    // move.
    QWidget *target = controls.value(control);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    // With a page of 10 the start is row 20: Page Up must reach 10, Page Down 30 and Down 21.
    QCOMPARE(grid->currentIndex().row(), start + pages * page + rows);
    QCOMPARE(w->panel()->cmbTarget[1]->currentText(), typed);
    // A combo box or check box that handled the key itself would have changed its own choice or
    // state.
    QCOMPARE(w->panel()->cmbTarget[0]->currentIndex(), int(TargetUrlChoice::SpecifiedUrl));
    QVERIFY(w->panel()->Check1->isChecked());
    // Only Left in the URL box moves the cursor, by one character; every other key leaves it in
    // place.
    QCOMPARE(urlBox->cursorPosition(), cursor - (control == QLatin1String("url") && key == Qt::Key_Left ? 1 : 0));
}

void tst_frmDataGrid::emptyViewAndMissingDatabase()
{
    // No address in the fixture begins with 10., so this is a view without rows, which still opens
    // and reports a count of 0.
    frmDataGrid *w = Open(ViewKind::SpecifiedAddress, AccessFilter::All, QStringLiteral("10.*"));
    QCOMPARE(w->windowTitle(), QStringLiteral("指定ｱﾄﾞﾚｽ表示：抽出件数 0件"));
    QCOMPARE(w->model()->rowCount(), 0);
    QVERIFY(status.endsWith(QStringLiteral("抽出件数 0件（指定ｱﾄﾞﾚｽ対象）")));

    const QString dbName = app.DbName;
    app.DbName = env.dir() + QStringLiteral("missing.mdb");
    // Created outside the area, as it never gets to show anything.
    frmDataGrid missing(context);
    // A missing database must come up as a StepError for the caller to report, not as an empty
    // list.
    QVERIFY_THROWS_EXCEPTION(StepError, missing.OpenView(ViewKind::AllAddresses));
    // The name is shared by the whole class, and the next test needs the real file again.
    app.DbName = dbName;
}

void tst_frmDataGrid::windowStateFollowsTheWindow()
{
    frmDataGrid *w = Open(ViewKind::AllAddresses);
    Host(*w)->showMaximized();
    // The state change reaches the view state through window events, so each step waits for it
    // before the next one starts.
    QTRY_COMPARE(view.ListWindowState, ListWindowShow::Maximised);
    Host(*w)->showMinimized();
    QTRY_COMPARE(view.ListWindowState, ListWindowShow::Minimised);
    Host(*w)->showNormal();
    QTRY_COMPARE(view.ListWindowState, ListWindowShow::Normal);
}

QTEST_MAIN(tst_frmDataGrid)
#include "tst_frmDataGrid.moc"
