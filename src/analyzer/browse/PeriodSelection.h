#pragma once
// The period dialog's logic: the date lists over the whole log period, the
// weekday boxes, the checks of the chosen range and the period condition.
#include "analyzer/browse/UserNotice.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/SqlCondition.h"
#include <QDate>
#include <QStringList>
#include <array>
#include <optional>

namespace quilvo {

// [0] "全曜日", [1]..[7] Sunday..Saturday (the database's Weekday numbers).
using WeekdayBoxes = std::array<bool, 8>;

// The chosen period, kept between uses of the dialog until new data is loaded.
struct PeriodSelection {
    int StartPos = -1; // list positions; -1 in both: the whole log period
    int EndPos = -1;
    QDate StartDate;
    QDate EndDate;
    WeekdayBoxes WeekdayFlags{};

    bool isWholePeriod() const { return StartPos == -1; }
};

// "日" .. "土" for Sunday .. Saturday.
QString WeekdayName(const QDate &date);
// "yyyy/MM/dd(aaa)", aaa the weekday name.
QString DateWithWeekday(const QDate &date);
// The whole-period label: first and last time as DateWithWeekday, joined by "～".
QString LogPeriodLabel(const LogPeriod &period);
// Every calendar date from the first to the last date of the period, as DateWithWeekday.
QStringList PeriodDateList(const LogPeriod &period);
// The date an entry of the lists stands for (its first ten characters).
QDate DateOfListEntry(const QString &entry);

struct ListPositions {
    int start = 0;
    int end = 0;
};
// The positions the lists select when the dialog opens (lists of count entries).
ListPositions InitialListPositions(const PeriodSelection &selection, int count);
// The boxes when the dialog opens: all ticked for the whole period, else the stored flags.
WeekdayBoxes InitialWeekdayBoxes(const PeriodSelection &selection);
// Ticking "全曜日" ticks the seven weekdays; boxes 1-7 are enabled exactly when it is not ticked.
WeekdayBoxes ApplyAllWeekdaysBox(WeekdayBoxes boxes);

enum class PeriodList { Start, End };
// A list's new position refused because the end would come before the start:
// the notice, and the position the changed list takes back (the other's).
struct ListOrderRefusal {
    UserNotice notice;
    int correctedPosition = 0;
};
std::optional<ListOrderRefusal> CheckListOrder(PeriodList changed, int startPos, int endPos);

// The notices of the dialog (title "注意", stop icon, OK).
UserNotice EndBeforeStartNotice();
UserNotice StartAfterEndNotice();
UserNotice NoWeekdayNotice();

// "接続日時 >= ? AND 接続日時 < ?" bound to the start date's 00:00:00 and the
// day after the end date's 00:00:00, and, unless boxes[0] is ticked,
// " AND Weekday(接続日時) IN (n,...)" with the ticked weekdays ascending.
SqlCondition MakePeriodCondition(const QDate &start, const QDate &end, const WeekdayBoxes &boxes);

// Outcome of "実行（指定期間）": either a refusal (the dialog stays open; for
// the date order the end list takes the start list's position) or the new
// selection and condition.
struct PeriodRun {
    std::optional<UserNotice> refusal;
    PeriodSelection selection;
    SqlCondition condition;
};
PeriodRun RunSpecifiedPeriod(const PeriodSelection &current, const ListPositions &positions, const QStringList &entries,
                             const WeekdayBoxes &boxes);

// The main window's caption after the period command: "Quilvo(NCSA):" for the
// whole period, else "Quilvo(NCSA)[" date part, weekday part "]:".
QString MainCaptionForPeriod(const PeriodSelection &selection, const LogPeriod &logPeriod);

} // namespace quilvo
