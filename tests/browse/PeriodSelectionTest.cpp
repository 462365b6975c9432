/*
 * Turns a log's first and last timestamps into a list of calendar dates, then checks what two list
 * positions and eight weekday boxes produce from it: an SQL condition with bound values, a refusal
 * or a window caption. Accepted runs are also passed through ViewState and read back, since a
 * reopened choice has to match the one that was run. The tables and fixed expectations rest on
 * kLog and the box constants, so moving its dates shifts positions, bounds and captions together.
 */
#include "analyzer/browse/PeriodSelection.h"
#include "analyzer/browse/ViewState.h"
#include "support/TestEnvironment.h"
#include <QtTest>

using namespace quilvo;

// QFETCH and addColumn carry their values through QVariant, which has to know this type. The macro
// belongs at global scope, before the first table that uses it.
Q_DECLARE_METATYPE(quilvo::WeekdayBoxes)

namespace {

// Sat 6 .. Sat 13 January 2024.
const LogPeriod kLog{QDateTime(QDate(2024, 1, 6), QTime(10, 0)), QDateTime(QDate(2024, 1, 13), QTime(18, 0))};
// Element 0 is the "全曜日" box; elements 1 to 7 run from Sunday to Saturday, the same numbers that
// Weekday() is compared with in the SQL below.
const WeekdayBoxes kAllDays{true, true, true, true, true, true, true, true};
// Sunday is element 1 and Saturday element 7, with element 0 left off because not every day is
// chosen.
const WeekdayBoxes kWeekend{false, true, false, false, false, false, false, true};
// Empty braces set all eight boxes to false.
const WeekdayBoxes kNoDay{};

} // namespace

// Qt Test calls each slot once per row of the slot named after it with _data, or once when there
// is none. QFETCH looks columns up by name and type, so both have to agree between the two.
class PeriodSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void dateLists();
    void opening();
    void listOrder_data();
    void listOrder();
    void runSpecified_data();
    void runSpecified();
    void refusals();
    void mainCaption_data();
    void mainCaption();

private:
    // As a member it is built before the first slot runs and lives until the last has finished, so
    // all the slots share one environment.
    test::TestEnvironment env;
};

void PeriodSelectionTest::dateLists()
{
    // Both end dates count: from the 6th to the 13th gives 8 entries at positions 0 to 7, whatever
    // the times of day.
    const QStringList entries = PeriodDateList(kLog);
    QCOMPARE(entries.size(), 8);
    QCOMPARE(entries.first(), QStringLiteral("2024/01/06(土)"));
    QCOMPARE(entries.at(1), QStringLiteral("2024/01/07(日)"));
    QCOMPARE(entries.last(), QStringLiteral("2024/01/13(土)"));
    // The date is recovered from the entry's text despite its weekday suffix. Position 2 is the
    // 8th, two days after the log's first date.
    QCOMPARE(DateOfListEntry(entries.at(2)), QDate(2024, 1, 8));
    QCOMPARE(LogPeriodLabel(kLog), QStringLiteral("2024/01/06(土)～2024/01/13(土)"));

    // Across a month and year end, by calendar date (not 24-hour steps).
    const LogPeriod turn{QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
    // One second separates these two times, yet they fall on two dates and so give two entries.
    QCOMPARE(PeriodDateList(turn), (QStringList{"2023/12/31(日)", "2024/01/01(月)"}));
    const LogPeriod single{QDateTime(QDate(2024, 2, 29), QTime(1, 0)), QDateTime(QDate(2024, 2, 29), QTime(2, 0))};
    // A log that begins and ends on one date still gives one entry, here on a leap day.
    QCOMPARE(PeriodDateList(single), QStringList{"2024/02/29(木)"});
}

void PeriodSelectionTest::opening()
{
    // With nothing chosen yet, the lists open on the whole range: start at 0, end at the entry
    // count minus one, so 8 entries give 7.
    PeriodSelection selection;
    QCOMPARE(InitialListPositions(selection, 8).start, 0);
    QCOMPARE(InitialListPositions(selection, 8).end, 7);
    QCOMPARE(InitialWeekdayBoxes(selection), kAllDays);

    // Stored positions and flags take precedence over those defaults.
    selection.StartPos = 2;
    selection.EndPos = 5;
    selection.WeekdayFlags = kWeekend;
    QCOMPARE(InitialListPositions(selection, 8).start, 2);
    QCOMPARE(InitialListPositions(selection, 8).end, 5);
    QCOMPARE(InitialWeekdayBoxes(selection), kWeekend);

    // After "実行（全期間）" the weekday flags stay but all days show ticked.
    ViewState state;
    // The members are refusal, selection and condition. The text "x" only makes the condition
    // non-empty, so that clearing it shows.
    PeriodRun run{std::nullopt, selection, {QStringLiteral("x"), {}}};
    state.ApplyPeriod(run);
    state.SetWholePeriod();
    QVERIFY(state.PeriodCondition().isEmpty());
    QCOMPARE(state.PeriodSelection().WeekdayFlags, kWeekend);
    // Flags alone do not decide what is ticked: the same kWeekend came back unchanged above, where
    // positions 2 and 5 were stored with it.
    QCOMPARE(InitialWeekdayBoxes(state.PeriodSelection()), kAllDays);

    // With element 0 off the boxes pass through unchanged; with it on, all eight come back ticked.
    QCOMPARE(ApplyAllWeekdaysBox(kWeekend), kWeekend);
    WeekdayBoxes ticked = kWeekend;
    ticked[0] = true;
    QCOMPARE(ApplyAllWeekdaysBox(ticked), kAllDays);
}

void PeriodSelectionTest::listOrder_data()
{
    QTest::addColumn<bool>("endChanged");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text"); // empty: accepted
    QTest::addColumn<int>("corrected");

    // The list just changed gives way to the other. Moving the end to 2 while the start is 4 sets
    // the end back to 4; in the next row the start falls back to 2.
    QTest::newRow("end before start") << true << 4 << 2 << "終了日付は開始日付より前には設定できません。" << 4;
    QTest::newRow("start after end") << false << 4 << 2 << "開始日付は終了日付より後には設定できません。" << 2;
    // Equal positions mean a single day and are accepted. The 0 in the accepted rows is never
    // compared, because the test returns first.
    QTest::newRow("same day") << true << 3 << 3 << "" << 0;
    QTest::newRow("in order") << false << 1 << 6 << "" << 0;
}

void PeriodSelectionTest::listOrder()
{
    QFETCH(bool, endChanged);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(int, corrected);
    // Which list changed selects both the message and the corrected position; the order rule
    // itself is the same for both.
    const auto refusal = CheckListOrder(endChanged ? PeriodList::End : PeriodList::Start, start, end);
    QCOMPARE(refusal.has_value(), !text.isEmpty());
    // An accepted order has no refusal, and dereferencing the empty optional below would be
    // undefined.
    if (!refusal)
        return;
    QCOMPARE(refusal->notice, (UserNotice{QStringLiteral("注意"), text, 10}));
    QCOMPARE(refusal->correctedPosition, corrected);
}

void PeriodSelectionTest::runSpecified_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<WeekdayBoxes>("boxes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<WeekdayBoxes>("flags");

    // The range is half open: the upper bound is midnight after the end date, so records from any
    // time on the last day are included.
    const QString range = QStringLiteral("接続日時 >= ? AND 接続日時 < ?");
    // Positions 0 and 7 are the 6th and the 13th, so the upper bound is the 14th. With every day
    // ticked no weekday test is added.
    QTest::newRow("whole range by hand") << 0 << 7 << kAllDays << range
                                         << QVariantList{"2024-01-06 00:00:00", "2024-01-14 00:00:00"} << kAllDays;
    // Position 3 is the 9th; using it for both ends gives exactly one day, from midnight to
    // midnight.
    QTest::newRow("single day") << 3 << 3 << kAllDays << range
                                << QVariantList{"2024-01-09 00:00:00", "2024-01-10 00:00:00"} << kAllDays;
    // Ticked elements 1 and 7 become IN (1,7) without any shift. The numbers stand in the text, so
    // the bound values remain just the two dates.
    QTest::newRow("weekend") << 1 << 7 << kWeekend << range + QStringLiteral(" AND Weekday(接続日時) IN (1,7)")
                             << QVariantList{"2024-01-07 00:00:00", "2024-01-14 00:00:00"} << kWeekend;
    const WeekdayBoxes wednesday{false, false, false, false, true, false, false, false};
    QTest::newRow("one weekday") << 0 << 7 << wednesday << range + QStringLiteral(" AND Weekday(接続日時) IN (4)")
                                 << QVariantList{"2024-01-06 00:00:00", "2024-01-14 00:00:00"} << wednesday;
}

void PeriodSelectionTest::runSpecified()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(WeekdayBoxes, boxes);
    QFETCH(QString, text);
    QFETCH(QVariantList, values);
    QFETCH(WeekdayBoxes, flags);

    const QStringList entries = PeriodDateList(kLog);
    // The run takes positions, yet it also needs the entries to turn them into dates. It has to be
    // the list that the positions index.
    const PeriodRun run = RunSpecifiedPeriod(PeriodSelection{}, {start, end}, entries, boxes);
    QVERIFY(!run.refusal);
    QCOMPARE(run.condition.text, text);
    QCOMPARE(run.condition.values, values);
    QCOMPARE(run.selection.StartPos, start);
    QCOMPARE(run.selection.EndPos, end);
    // The selection keeps the dates as well as the positions, and both have to describe the same
    // entries.
    QCOMPARE(run.selection.StartDate, DateOfListEntry(entries.at(start)));
    QCOMPARE(run.selection.EndDate, DateOfListEntry(entries.at(end)));
    QCOMPARE(run.selection.WeekdayFlags, flags);

    // Reopening shows the same choice.
    ViewState state;
    state.ApplyPeriod(run);
    QCOMPARE(InitialListPositions(state.PeriodSelection(), int(entries.size())).start, start);
    QCOMPARE(InitialWeekdayBoxes(state.PeriodSelection()), flags);
    QCOMPARE(state.PeriodCondition(), run.condition);
}

void PeriodSelectionTest::refusals()
{
    const QStringList entries = PeriodDateList(kLog);
    // Positions 1 and 2 differ from both requests below, so a refused run that stored its input
    // would be noticed.
    PeriodSelection current;
    current.StartPos = 1;
    current.EndPos = 2;

    // Start 5 lies after end 2. The refused run returns the selection it was given and an empty
    // condition.
    const PeriodRun reversed = RunSpecifiedPeriod(current, {5, 2}, entries, kAllDays);
    QCOMPARE(reversed.refusal, EndBeforeStartNotice());
    QCOMPARE(reversed.selection.StartPos, 1);
    QVERIFY(reversed.condition.isEmpty());

    const PeriodRun noDay = RunSpecifiedPeriod(current, {0, 7}, entries, kNoDay);
    QVERIFY(noDay.refusal);
    QCOMPARE(noDay.refusal->title, QStringLiteral("注意"));
    QCOMPARE(noDay.refusal->text, QStringLiteral("曜日を全て外した状態では設定できません。"));
    QCOMPARE(noDay.refusal->style, 10);
    QCOMPARE(noDay.selection.EndPos, 2);

    // "全曜日" ticked counts as every day even when the seven boxes are not.
    WeekdayBoxes onlyAll{};
    onlyAll[0] = true;
    // The stored flags are filled out to all eight, so the selection does not keep a lone element
    // 0.
    const PeriodRun all = RunSpecifiedPeriod(current, {0, 7}, entries, onlyAll);
    QVERIFY(!all.refusal);
    QCOMPARE(all.selection.WeekdayFlags, kAllDays);
}

void PeriodSelectionTest::mainCaption_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<WeekdayBoxes>("boxes");
    QTest::addColumn<QString>("caption");

    // A start of -1 makes the test skip the run. Without a chosen period the caption has no
    // brackets, even though weekend flags are set.
    QTest::newRow("whole period") << -1 << -1 << kWeekend << "Quilvo(NCSA):";
    // Choosing the full range by hand leaves out the dates, but the brackets stay and tell it
    // apart from the whole period.
    QTest::newRow("whole range by hand, all days") << 0 << 7 << kAllDays << "Quilvo(NCSA)[]:";
    QTest::newRow("whole range by hand, weekend") << 0 << 7 << kWeekend << "Quilvo(NCSA)[(日,土)]:";
    // Position 2 is Monday the 8th. The weekday list shows the ticked boxes and is not narrowed to
    // days that occur in the range.
    QTest::newRow("single day, weekend") << 2 << 2 << kWeekend << "Quilvo(NCSA)[2024.01.08(日,土)]:";
    QTest::newRow("single day, all days") << 7 << 7 << kAllDays << "Quilvo(NCSA)[2024.01.13]:";
    // Moving just one end is enough to show both dates.
    QTest::newRow("start moved") << 1 << 7 << kAllDays << "Quilvo(NCSA)[2024.01.07～2024.01.13]:";
    QTest::newRow("end moved") << 0 << 6 << kAllDays << "Quilvo(NCSA)[2024.01.06～2024.01.12]:";
    const WeekdayBoxes weekdays{false, false, true, true, true, true, true, false};
    QTest::newRow("range, weekdays") << 1 << 3 << weekdays << "Quilvo(NCSA)[2024.01.07～2024.01.09(月,火,水,木,金)]:";
}

void PeriodSelectionTest::mainCaption()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(WeekdayBoxes, boxes);
    QFETCH(QString, caption);

    PeriodSelection selection;
    if (start >= 0) {
        // Only the selection is taken, because the caption is built from it and the log's own
        // dates, not from the SQL condition.
        selection = RunSpecifiedPeriod(selection, {start, end}, PeriodDateList(kLog), boxes).selection;
    } else {
        selection.WeekdayFlags = boxes;
    }
    QCOMPARE(MainCaptionForPeriod(selection, kLog), caption);
}

// Runs the slots under a QCoreApplication, so nothing here may need a window or widget.
QTEST_GUILESS_MAIN(PeriodSelectionTest)
#include "PeriodSelectionTest.moc"
