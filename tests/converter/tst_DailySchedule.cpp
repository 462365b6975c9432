// The daily conversion's rules with a given clock, and the processing-time entry.
#include "converter/DailySchedule.h"
#include "converter/TimeEntry.h"

#include <QDir>
#include <QtTest>

using namespace quilvo;

namespace {

// Builds a local date and time. The milliseconds default to 0, so rows pass them just where a
// fraction of a second is the point, as in 3:00:00.999.
QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// A plan in which just the time of day varies. Type 2 with Iis4 leads DailyInputFile to an IN name
// under /logs, and ticks() works out the expected file from these same fields.
DailyPlan plan(const QTime &time)
{
    DailyPlan p;
    p.convTime = time;
    p.convTyp = 2;
    p.verType = VerType::Iis4;
    p.logLocate = QStringLiteral("/logs");
    return p;
}

} // namespace

class DailyScheduleTest : public QObject {
    Q_OBJECT
private slots:
    void dailyInputFile_data();
    void dailyInputFile();
    void ticks_data();
    void ticks();
    void timeEntry_data();
    void timeEntry();
    void w3cTimeRule_data();
    void w3cTimeRule();
    void nextDate_data();
    void nextDate();
    void entryText();
};

void DailyScheduleTest::dailyInputFile_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("verType");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    // The file wanted is the one for the day before: on 15 April 2003 it is 030414, two digits
    // each for year, month and day.
    QTest::newRow("iis4 type 2") << QDate(2003, 4, 15) << 1 << 2 << "/logs/IN030414.log";
    QTest::newRow("iis4 w3c") << QDate(2003, 4, 15) << 1 << 5 << "/logs/EX030414.log";
    QTest::newRow("iis4 ncsa") << QDate(2003, 4, 15) << 1 << 1 << "/logs/NC030414.log";
    // The prefix depends on verType and type together. Type 1 gives NC under both values of
    // verType, while type 5 gives EX under 1 but falls back to IN under 0.
    QTest::newRow("iis3 ncsa") << QDate(2003, 4, 15) << 0 << 1 << "/logs/NC030414.log";
    QTest::newRow("iis3 type 5 is standard") << QDate(2003, 4, 15) << 0 << 5 << "/logs/IN030414.log";
    // Going back one day must carry through month and year: 1 January 2004 gives 031231, so the
    // year in the name is not that of today.
    QTest::newRow("1 January") << QDate(2004, 1, 1) << 1 << 4 << "/logs/EX031231.log";
    QTest::newRow("1 March of a leap year") << QDate(2004, 3, 1) << 1 << 0 << "/logs/IN040229.log";
    // The year is cut to its last two digits, so the day before 1 January 2000 is written 991231.
    QTest::newRow("2000") << QDate(2000, 1, 1) << 1 << 0 << "/logs/IN991231.log";
}

void DailyScheduleTest::dailyInputFile()
{
    QFETCH(QDate, today);
    QFETCH(int, verType);
    QFETCH(int, type);
    QFETCH(QString, expected);
    // The table holds the enum as an int and the path with forward slashes. Both are converted
    // here, so the rows read the same on each platform.
    QCOMPARE(DailyInputFile(QStringLiteral("/logs"), VerType(verType), type, today), QDir::toNativeSeparators(expected));
}

// Each row: a processing time and a series of ticks "when → action"; a
// Convert is marked done at its own tick, as the timer does after convlog ends.
void DailyScheduleTest::ticks_data()
{
    QTest::addColumn<QTime>("convTime");
    QTest::addColumn<QList<QDateTime>>("times");
    QTest::addColumn<QList<int>>("actions");
    const int none = int(TickAction::None), convert = int(TickAction::Convert), restore = int(TickAction::Restore);
    // Milliseconds are ignored, so 3:00:00.999 still converts. The restore falls exactly one
    // minute after the processing time, and one second later nothing is due. The last tick
    // converts again because the restore has cleared the mark of the day before.
    QTest::newRow("03:00:00 exactly, then the guard minute")
        << QTime(3, 0) << QList<QDateTime>{at(2003, 4, 15, 2, 59, 59), at(2003, 4, 15, 3, 0, 0, 999), at(2003, 4, 15, 3, 1, 0),
                                           at(2003, 4, 15, 3, 1, 1), at(2003, 4, 16, 3, 0, 0)}
        << QList<int>{none, convert, restore, none, convert};
    // The match is on the exact second. With ticks at 2:59:59 and 3:00:01 the second 3:00:00 is
    // never seen, and nothing runs for that day.
    QTest::newRow("a missed second is not caught up")
        << QTime(3, 0) << QList<QDateTime>{at(2003, 4, 15, 2, 59, 59), at(2003, 4, 15, 3, 0, 1), at(2003, 4, 15, 3, 0, 2)}
        << QList<int>{none, none, none};
    // Hours after the processing time there is still nothing to restore, since no tick of this row
    // led to a conversion.
    QTest::newRow("no restore before a conversion")
        << QTime(3, 0) << QList<QDateTime>{at(2003, 4, 15, 10, 0, 0), at(2003, 4, 15, 23, 0, 0)} << QList<int>{none, none};
    // The clock goes backwards here: the conversion is marked at 3:00:00, then a tick arrives at
    // 2:59:00. The mark alone must not bring about a restore.
    QTest::newRow("guard ticks before the time of day do nothing")
        << QTime(3, 0) << QList<QDateTime>{at(2003, 4, 15, 3, 0, 0), at(2003, 4, 15, 2, 59, 0)} << QList<int>{convert, none};
    // The guard minute crosses midnight and the year: 23:59:30 plus one minute is 0:00:30 on 1
    // January. A comparison by time of day alone would put that before the conversion.
    QTest::newRow("just before midnight")
        << QTime(23, 59, 30) << QList<QDateTime>{at(2003, 12, 31, 23, 59, 30), at(2004, 1, 1, 0, 0, 30), at(2004, 1, 1, 0, 0, 31)}
        << QList<int>{convert, restore, none};
}

void DailyScheduleTest::ticks()
{
    QFETCH(QTime, convTime);
    QFETCH(QList<QDateTime>, times);
    QFETCH(QList<int>, actions);
    // One schedule serves the whole row, so the mark set at one tick decides what later ticks
    // return. The order of the times is part of each case.
    DailySchedule schedule;
    const DailyPlan p = plan(convTime);
    for (qsizetype i = 0; i < times.size(); ++i) {
        const TickDecision decision = schedule.Tick(times[i], p);
        QCOMPARE(int(decision.action), actions[i]);
        // The input file is checked just for a conversion, against the date of this tick.
        // MarkConverted must follow, or the later Restore of the row would have nothing to act on.
        if (decision.action == TickAction::Convert) {
            QCOMPARE(decision.inputFile,
                     DailyInputFile(p.logLocate, p.verType, p.convTyp, times[i].date()));
            schedule.MarkConverted(times[i]);
            QVERIFY(schedule.converted());
        }
        // A restore has to leave the schedule unmarked, which makes it ready for the conversion of
        // the next day.
        if (decision.action == TickAction::Restore)
            QVERIFY(!schedule.converted());
    }
}

void DailyScheduleTest::timeEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time"); // invalid: refused
    QTest::newRow("3:00") << "3:00" << QTime(3, 0);
    QTest::newRow("with seconds") << "03:00:00" << QTime(3, 0);
    QTest::newRow("last second") << "23:59:59" << QTime(23, 59, 59);
    QTest::newRow("blanks around") << " 9:30 " << QTime(9, 30);
    // A leading date is accepted and dropped, so just 3:15 remains.
    QTest::newRow("date and time") << "2003/04/15 3:15" << QTime(3, 15);
    QTest::newRow("25:00") << "25:00" << QTime();
    // The hours run from 0 to 23. Midnight at the end of a day is not accepted as 24:00.
    QTest::newRow("24:00") << "24:00" << QTime();
    QTest::newRow("3:60") << "3:60" << QTime();
    QTest::newRow("no colon") << "3" << QTime();
    QTest::newRow("date alone") << "2003/04/15" << QTime();
    // The date must exist even though it is not kept: 30 February makes the whole entry invalid.
    QTest::newRow("impossible date") << "2003/02/30 3:00" << QTime();
    QTest::newRow("four parts") << "3:00:00:00" << QTime();
    QTest::newRow("negative") << "-1:00" << QTime();
    QTest::newRow("empty") << "" << QTime();
    QTest::newRow("words") << "three" << QTime();
}

void DailyScheduleTest::timeEntry()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    const std::optional<QTime> parsed = ParseTimeEntry(text);
    // An invalid QTime in the table stands for a refusal, so validity is compared with has_value()
    // first. The value is read just when there is one.
    QCOMPARE(parsed.has_value(), time.isValid());
    if (parsed)
        QCOMPARE(*parsed, time);
}

void DailyScheduleTest::w3cTimeRule_data()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QTime>("convTime");
    QTest::addColumn<QString>("newEntry");
    QTest::addColumn<bool>("toolTip");
    const QTime three(3, 0);
    // From selection 4 upwards a time before 9:00 is moved to 9:30, and 9:00 itself stays. Below
    // 4, the late entries 9:30 and 10:15 go back to 3:00, while 8:59 stays.
    QTest::newRow("w3c at 3:00") << 4 << "3:00" << three << "9:30" << true;
    QTest::newRow("back below 4 from 9:30") << 2 << "9:30" << three << "3:00" << false;
    QTest::newRow("w3c 8:59") << 5 << "8:59" << three << "9:30" << true;
    QTest::newRow("w3c 9:00 stays") << 6 << "9:00" << three << "9:00" << true;
    // With nothing selected the index is -1, which counts as below 4.
    QTest::newRow("no selection 10:15") << -1 << "10:15" << three << "3:00" << false;
    QTest::newRow("type 1 8:59 stays") << 1 << "8:59" << three << "8:59" << false;
    // Text that can't be parsed is judged by the configured time instead. With 10:00 the bad text
    // stays as typed; with 3:00 it is replaced by 9:30.
    QTest::newRow("bad entry uses the setting") << 4 << "bad" << QTime(10, 0) << "bad" << true;
    QTest::newRow("bad entry, early setting") << 4 << "bad" << three << "9:30" << true;
}

void DailyScheduleTest::w3cTimeRule()
{
    QFETCH(int, selection);
    QFETCH(QString, entry);
    QFETCH(QTime, convTime);
    QFETCH(QString, newEntry);
    QFETCH(bool, toolTip);
    const W3cTimeRule rule = ChkW3CTime(selection, entry, convTime);
    QCOMPARE(rule.entryText, newEntry);
    // The tool tip follows the selection, not the time: the row with 9:00 has it although its
    // entry is left alone.
    QCOMPARE(rule.toolTip, toolTip ? QStringLiteral("W3C拡張形式の場合は午前9時以降にして下さい．") : QString());
}

void DailyScheduleTest::nextDate_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("10:00 shows tomorrow") << at(2003, 4, 15, 10, 0, 0) << QTime(3, 0) << "次回処理日：03/04/16";
    QTest::newRow("02:00 shows today") << at(2003, 4, 15, 2, 0, 0) << QTime(3, 0) << "次回処理日：03/04/15";
    // The current second still counts as today, whatever its milliseconds: 3:00:00.500 gives 15
    // April, and 3:00:01 gives 16 April. This agrees with Tick, which converts throughout that
    // second.
    QTest::newRow("03:00:00 is still today") << at(2003, 4, 15, 3, 0, 0, 500) << QTime(3, 0) << "次回処理日：03/04/15";
    QTest::newRow("03:00:01 is tomorrow") << at(2003, 4, 15, 3, 0, 1) << QTime(3, 0) << "次回処理日：03/04/16";
    QTest::newRow("year end") << at(2003, 12, 31, 23, 0, 0) << QTime(9, 30) << "次回処理日：04/01/01";
}

void DailyScheduleTest::nextDate()
{
    QFETCH(QDateTime, now);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QCOMPARE(NextDateText(now, time), text);
}

void DailyScheduleTest::entryText()
{
    // The hour has no leading zero, and the seconds appear when they are not 0. Both texts have a
    // form that ParseTimeEntry accepts.
    QCOMPARE(TimeEntryText(QTime(3, 0)), QStringLiteral("3:00"));
    QCOMPARE(TimeEntryText(QTime(9, 30, 15)), QStringLiteral("9:30:15"));
}

QTEST_GUILESS_MAIN(DailyScheduleTest)
#include "tst_DailySchedule.moc"
