/*
 * Opens the form over a small database of seven records and reads its labels, bars, prompts and
 * saved addresses back, finding the widgets by object name. The form works on this fixture's own
 * members through a context, so a test sets up the view first and then calls Open, which returns
 * with the first tally already tried. Later tallies need a click on the rerun button. Errors go to
 * a scripted prompt whose messages the tests compare. init restores the view, the messages and the
 * stored addresses before each test, but not the settings or the database name.
 */
#include "analyzer/browse/BrowseContext.h"
#include "common/Twips.h"
#include "analyzer/tally/ChartBox.h"
#include "analyzer/tally/frmSyukeiG.h"
#include "common/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "tally/TallyFixture.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace quilvo;

// The small fixture: Sun 2 records on 1 date, Mon 3 on 2 dates, Sat 2 on 1
// date; hours 0:1, 8:2, 9:1, 10:2, 23:1; four dates in all.
class tst_frmSyukeiG : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void valuesShown_data();
    void valuesShown();
    void optionWaitsForRerun();
    void barsInProportion();
    void emptySpecifiedUrlRefused();
    void specifiedUrlAndHistory();
    void noMatchingRecords();
    void viewConditionAndFrameCaption();
    void databaseFailureReported();

private:
    std::unique_ptr<frmSyukeiG> Open();
    static QString Text(const frmSyukeiG &w, const QString &name) { return w.findChild<QLabel *>(name)->text(); }
    static QStringList WeekdayTexts(const frmSyukeiG &w);
    static void ChooseTarget(frmSyukeiG &w, TargetUrlChoice choice, const QString &text);
    static void Click(frmSyukeiG &w, const char *button)
    {
        QTest::mouseClick(w.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }

    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    SettingsStore store{kAnalyzerApplication};
    ApplicationState app;
    ViewState view;
    AnalyzerSettings settings;
    // Built from the members above, so it must stay declared after them. The tests change view,
    // app and settings later and the form sees the new values, so the context has to refer to
    // these members and not copy them.
    BrowseContext context{app, view, settings, store, [](const QString &) {}, [] { return AccessFilter::All; }};
};

void tst_frmSyukeiG::initTestCase()
{
    // The state is assigned whole, so DbName can only be set after it. The fixture is then written
    // to that same path.
    app = MakeApplicationState(env.dir(), env.dir(), {});
    app.DbName = env.dir() + QStringLiteral("chart.mdb");
    test::MakeSmallFixture(app.DbName);
    settings = AnalyzerSettings::Load(store, env.dir());
}

void tst_frmSyukeiG::init()
{
    // specifiedUrlAndHistory leaves addresses in the store and emptySpecifiedUrlRefused expects
    // none, so the history is dropped before each test.
    store.Delete(QStringLiteral("TargetURL"));
    prompt.messages.clear();
    view = ViewState();
    view.ViewQuery(ViewKind::AllAddresses) = ViewQueryRow::ForCondition({});
    view.CurrentViewKind = ViewKind::AllAddresses;
    // The span from Saturday 6 to Monday 15 January touches ten calendar days, but only four of
    // them hold records. The day count is therefore given separately and is not the length of the
    // period.
    view.ViewPeriod = LogPeriod{QDateTime(QDate(2024, 1, 6), QTime(10, 0)), QDateTime(QDate(2024, 1, 15), QTime(9, 0))};
    view.LogDayCount = 4;
}

// The form tallies as it loads, so whatever a test puts into view, app or settings for the first
// run must be there before this call. The caller owns the form.
std::unique_ptr<frmSyukeiG> tst_frmSyukeiG::Open()
{
    auto w = std::make_unique<frmSyukeiG>(context);
    w->show();
    return w;
}

QStringList tst_frmSyukeiG::WeekdayTexts(const frmSyukeiG &w)
{
    QStringList texts;
    // Index 0 is Sunday and 6 is Saturday, the order of the expected weekday lists.
    for (int j = 0; j < 7; ++j)
        texts.append(Text(w, QStringLiteral("lbCnt_%1").arg(j)));
    return texts;
}

void tst_frmSyukeiG::ChooseTarget(frmSyukeiG &w, TargetUrlChoice choice, const QString &text)
{
    auto *choices = w.findChild<QComboBox *>(QStringLiteral("cmbTarget_0"));
    choices->setCurrentIndex(int(choice));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand to run the form's handler. The text comes last, after the choice
    // has enabled or disabled the address box.
    emit choices->activated(int(choice));
    w.findChild<QComboBox *>(QStringLiteral("cmbTarget_1"))->setEditText(text);
}

void tst_frmSyukeiG::valuesShown_data()
{
    QTest::addColumn<bool>("averages");
    QTest::addColumn<QStringList>("weekdays");
    QTest::addColumn<QStringList>("hours"); // hours 0, 8, 9, 10, 23
    QTest::addColumn<QString>("average");
    QTest::newRow("totals") << false << QStringList{"2", "3", "0", "0", "0", "0", "2"}
                            << QStringList{"1", "2", "1", "2", "1"} << QString();
    // Weekdays by their own dates (Mon 3 ÷ 2), hours by the four dates, half up.
    QTest::newRow("averages") << true << QStringList{"2", "1.5", "0", "0", "0", "0", "2"}
                              << QStringList{"0.3", "0.5", "0.3", "0.5", "0.3"} << QStringLiteral("(１日平均 2 件）");
}

void tst_frmSyukeiG::valuesShown()
{
    QFETCH(bool, averages);
    QFETCH(QStringList, weekdays);
    QFETCH(QStringList, hours);
    QFETCH(QString, average);
    auto w = Open();
    // Opening shows totals; averages appear only after the option is chosen and the tally is run
    // again.
    if (averages) {
        QTest::mouseClick(w->findChild<QRadioButton *>(QStringLiteral("Option1_1")), Qt::LeftButton);
        Click(*w, "cmdSh");
    }
    QCOMPARE(WeekdayTexts(*w), weekdays);
    QStringList shownHours;
    for (int h : {0, 8, 9, 10, 23})
        shownHours.append(Text(*w, QStringLiteral("lbCnt2_%1").arg(h)));
    QCOMPARE(shownHours, hours);
    // Empty hours next to busy ones, where a record counted one hour off would show.
    for (int h : {1, 7, 11, 22})
        QCOMPARE(Text(*w, QStringLiteral("lbCnt2_%1").arg(h)), QStringLiteral("0"));
    QCOMPARE(Text(*w, QStringLiteral("lbAv")), average);
    // Both rows expect the same caption: the record count stays at the total of 7 even when the
    // labels show averages.
    QCOMPARE(Text(*w, QStringLiteral("lbYobi")), QStringLiteral("件数 = 7 ： 2024/01/06(土)～2024/01/15(月) ： 4日間"));
    QVERIFY(prompt.messages.isEmpty());
}

void tst_frmSyukeiG::optionWaitsForRerun()
{
    auto w = Open();
    auto *rerun = w->findChild<QPushButton *>(QStringLiteral("cmdSh"));
    // Loading selects the handed-over choice, whose handler already made it the default.
    QVERIFY(rerun->isDefault());
    // The button is already the default here, so it is cleared first. Otherwise the check after
    // the click would pass even if the option's handler did nothing.
    rerun->setDefault(false);
    QTest::mouseClick(w->findChild<QRadioButton *>(QStringLiteral("Option1_1")), Qt::LeftButton);
    QVERIFY(rerun->isDefault());
    // Still the total 3, not the average 1.5: choosing the option tallies nothing by itself.
    QCOMPARE(Text(*w, QStringLiteral("lbCnt_1")), QStringLiteral("3"));
    QVERIFY(Text(*w, QStringLiteral("lbAv")).isEmpty());
}

void tst_frmSyukeiG::barsInProportion()
{
    auto w = Open();
    const auto *weekdays = w->findChild<ChartBox *>(QStringLiteral("weekdayChart"));
    const auto *hours = w->findChild<ChartBox *>(QStringLiteral("hourChart"));
    // Monday (3) is the tallest weekday; Sunday and Saturday (2) reach two thirds.
    QCOMPARE(weekdays->barTop(1), 300);
    // Tops are in twips measured downwards, so a taller bar has a smaller top. The tallest bar
    // rises 1400 from the base at 1700 and ends at 300. A count of 2 against 3 rises 933.3 and
    // ends at 766.7, rounded to 767, which the next check pins without relying on ChartBarTop.
    QCOMPARE(weekdays->barTop(0), ChartBarTop(2, 3, 1700, 1400));
    QCOMPARE(weekdays->barTop(0), 767);
    QCOMPARE(weekdays->barTop(6), 767);
    // A weekday without records has its top on the base line, which leaves nothing to draw.
    QCOMPARE(weekdays->barTop(3), 1700);
    QVERIFY(weekdays->barRect(3).isEmpty());
    const double dpi = weekdays->logicalDpiY();
    const QRect monday = weekdays->barRect(1);
    QCOMPARE(monday.top(), TwipsToPixels(300, dpi));
    // QRect's bottom is the last row inside the rectangle, top + height - 1, so one is added to
    // reach the base line.
    QCOMPARE(monday.bottom() + 1, TwipsToPixels(1700, dpi));
    QCOMPARE(monday.width(), ChartBox::kBarPixels);
    // Bar edges fall on whole pixels, so a height may miss the exact ratio by one.
    QVERIFY(qAbs(weekdays->barRect(0).height() - monday.height() * 2.0 / 3) <= 1);
    // Hours 8 and 10 (2) are the tallest; hour 9 (1) is half as tall.
    QCOMPARE(hours->barTop(8), 300);
    // The hour chart has its base at 2200 and a full height of 1900. Half of that is 950, which
    // puts this top at 1250.
    QCOMPARE(hours->barTop(9), 2200 - 950);
    QVERIFY(hours->barRect(12).isEmpty());
    // Doubling the height of hour 9 doubles its rounding error too, hence the wider tolerance.
    QVERIFY(qAbs(hours->barRect(9).height() * 2 - hours->barRect(10).height()) <= 2);
    // Colours: weekday ends red and blue; hour bars black at midnight, lightest at noon.
    QCOMPARE(weekdays->barColour(0), QColor(Qt::red));
    QCOMPARE(weekdays->barColour(6), QColor(Qt::blue));
    QCOMPARE(hours->barColour(0), QColor(0, 0, 0));
    QCOMPARE(hours->barColour(23), QColor(0, 0, 0));
    QCOMPARE(hours->barColour(11), QColor(110, 220, 255));
    QCOMPARE(hours->barColour(12), QColor(110, 220, 255));
    // Red and green grow with the hour: 10 and 20 per hour give 40 and 80 here, and 110 and 220 at
    // hour 11. Blue cannot keep pace, as 35 per hour would pass 255, the most a channel holds,
    // before hour 11.
    QCOMPARE(hours->barColour(4), QColor(40, 80, 140));
}

void tst_frmSyukeiG::emptySpecifiedUrlRefused()
{
    // Handed over with nothing typed: refused at load, nothing tallied.
    view.TargetChoice = TargetUrlChoice::SpecifiedUrl;
    // init left TargetText empty, so the form is asked for a specified address without getting
    // one.
    auto refused = Open();
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].title, QStringLiteral("実行ｴﾗｰ"));
    QCOMPARE(prompt.messages[0].text, QStringLiteral("指定URLが未入力です。"));
    QCOMPARE(prompt.messages[0].icon, MsgIcon::Stop);
    QCOMPARE(prompt.messages[0].buttons, MsgButtons::Ok);
    QVERIFY(Text(*refused, QStringLiteral("lbYobi")).isEmpty());

    // After a run, a blank box leaves the charts as they were.
    prompt.messages.clear();
    view.TargetChoice = TargetUrlChoice::AllUrls;
    auto w = Open();
    // Taken before the refused run, so that the drawn bar can be compared afterwards as well as
    // the labels.
    const int mondayTop = w->findChild<ChartBox *>(QStringLiteral("weekdayChart"))->barTop(1);
    // Three spaces must be refused just like an empty box.
    ChooseTarget(*w, TargetUrlChoice::SpecifiedUrl, QStringLiteral("   "));
    Click(*w, "cmdSh");
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].text, QStringLiteral("指定URLが未入力です。"));
    QCOMPARE(WeekdayTexts(*w), (QStringList{"2", "3", "0", "0", "0", "0", "2"}));
    QVERIFY(Text(*w, QStringLiteral("lbYobi")).startsWith(QStringLiteral("件数 = 7 ")));
    QCOMPARE(w->findChild<ChartBox *>(QStringLiteral("weekdayChart"))->barTop(1), mondayTop);
    // The refused blanks must not turn up in the history once the form is closed.
    w->close();
    QCOMPARE(store.Read(QStringLiteral("TargetURL"), QStringLiteral("URL0")), QString());
}

void tst_frmSyukeiG::specifiedUrlAndHistory()
{
    // An older address is stored before the form opens, so the list shows that the new one goes in
    // front and the old one is kept.
    store.Write(QStringLiteral("TargetURL"), QStringLiteral("URL0"), QStringLiteral("/a.gif"));
    view.TargetChoice = TargetUrlChoice::SpecifiedUrl;
    view.TargetText = QStringLiteral("/index.htm");
    auto w = Open();
    auto *box = w->findChild<QComboBox *>(QStringLiteral("cmbTarget_1"));
    QVERIFY(box->isEnabled());
    QCOMPARE(box->currentText(), QStringLiteral("/index.htm"));
    // /index.htm in any letter case: Sat 2, Sun 1, Mon 1.
    QVERIFY(Text(*w, QStringLiteral("lbYobi")).startsWith(QStringLiteral("件数 = 4 ")));
    QCOMPARE(WeekdayTexts(*w), (QStringList{"1", "1", "0", "0", "0", "0", "2"}));
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("/index.htm"));
    QCOMPARE(box->itemText(1), QStringLiteral("/a.gif"));

    // The view's own target does not leak into another choice.
    ChooseTarget(*w, TargetUrlChoice::AllUrls, {});
    QVERIFY(!box->isEnabled());
    Click(*w, "cmdSh");
    QVERIFY(Text(*w, QStringLiteral("lbYobi")).startsWith(QStringLiteral("件数 = 7 ")));

    Click(*w, "cmdCancel");
    QVERIFY(!w->isVisible());
    // The address just used takes URL0 and the older one moves to URL1, so the stored order is
    // newest first.
    QCOMPARE(store.Read(QStringLiteral("TargetURL"), QStringLiteral("URL0")), QStringLiteral("/index.htm"));
    QCOMPARE(store.Read(QStringLiteral("TargetURL"), QStringLiteral("URL1")), QStringLiteral("/a.gif"));
}

void tst_frmSyukeiG::noMatchingRecords()
{
    view.TargetChoice = TargetUrlChoice::SpecifiedUrl;
    view.TargetText = QStringLiteral("/nothing.htm");
    auto w = Open();
    // Finding no records is a result and not an error, so no message may appear.
    QVERIFY(prompt.messages.isEmpty());
    QVERIFY(Text(*w, QStringLiteral("lbYobi")).startsWith(QStringLiteral("該当なし ： ")));
    QCOMPARE(WeekdayTexts(*w), QStringList(7, QStringLiteral("0")));
    const auto *weekdays = w->findChild<ChartBox *>(QStringLiteral("weekdayChart"));
    const auto *hours = w->findChild<ChartBox *>(QStringLiteral("hourChart"));
    // The largest count is 0 here, so there is nothing to scale a bar against, and none may be
    // drawn.
    for (int j = 0; j < 7; ++j)
        QVERIFY(weekdays->barRect(j).isEmpty());
    for (int h = 0; h < 24; ++h) {
        QVERIFY(hours->barRect(h).isEmpty());
        QCOMPARE(Text(*w, QStringLiteral("lbCnt2_%1").arg(h)), QStringLiteral("0"));
    }
}

void tst_frmSyukeiG::viewConditionAndFrameCaption()
{
    // The address is given twice, here and as the value bound to the placeholder in the view's
    // condition, and the two must agree.
    settings.siteiIp = QStringLiteral("10.0.0.2");
    view.ViewQuery(ViewKind::SpecifiedAddress) =
        ViewQueryRow::ForCondition({QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ like ?"), {QStringLiteral("10.0.0.2")}});
    view.CurrentViewKind = ViewKind::SpecifiedAddress;
    auto w = Open();
    // init does not reset the settings, and a failed check returns from the test at once, so the
    // address is cleared before the first check.
    settings.siteiIp.clear();
    QCOMPARE(w->findChild<QGroupBox *>(QStringLiteral("Frame1"))->title(),
             QStringLiteral("集計対象：指定(10.0.0.2)ｱﾄﾞﾚｽ"));
    // 10.0.0.2: Sat 10:00, Sat 10:30, Mon 09:00.
    QCOMPARE(WeekdayTexts(*w), (QStringList{"0", "1", "0", "0", "0", "0", "2"}));
    QCOMPARE(Text(*w, QStringLiteral("lbCnt2_10")), QStringLiteral("2"));
    QCOMPARE(Text(*w, QStringLiteral("lbCnt2_9")), QStringLiteral("1"));
}

void tst_frmSyukeiG::databaseFailureReported()
{
    const QString dbName = app.DbName;
    app.DbName = env.dir() + QStringLiteral("missing.mdb");
    auto w = Open(); // the scripted prompt answers the error report with Abort
    // Restored before the checks, because a failed one returns early and would leave later tests
    // with the missing file. The open form sees the restored name too, which lets its rerun below
    // succeed.
    app.DbName = dbName;
    QCOMPARE(prompt.messages.size(), 1);
    QVERIFY(Text(*w, QStringLiteral("lbYobi")).isEmpty());
    QCOMPARE(WeekdayTexts(*w), QStringList(7, QStringLiteral("0")));
    // The next run opens the database again.
    Click(*w, "cmdSh");
    QVERIFY(Text(*w, QStringLiteral("lbYobi")).startsWith(QStringLiteral("件数 = 7 ")));
}

// Sets up the application object that widgets need before the first test runs. The moc file has to
// be included at the end because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_frmSyukeiG)
#include "tst_frmSyukeiG.moc"
