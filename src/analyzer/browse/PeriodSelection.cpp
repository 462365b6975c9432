/*
 * Turns the list positions and weekday boxes of a period dialog into a checked selection, a SQL
 * condition and a window caption. PeriodDateList writes the entries that DateOfListEntry later
 * parses back, so the date format of the two must stay the same. RunSpecifiedPeriod ties the parts
 * together: it reads the dates, refuses a bad choice, and only then builds the selection and its
 * condition. Nothing is stored here; the previous selection comes in as an argument and the new
 * one goes back in the result.
 */
#include "analyzer/browse/PeriodSelection.h"
#include "common/SettingsStore.h"

namespace quilvo {

namespace {

const QString kTimeColumn = QStringLiteral("接続日時");

UserNotice Caution(const QString &text)
{
    return {QStringLiteral("注意"), text, 10};
}

// Weekday numbers 1..7 of the ticked boxes, ascending.
QList<int> TickedWeekdays(const WeekdayBoxes &boxes)
{
    QList<int> days;
    for (int day = 1; day <= 7; ++day) {
        // Index 0 is the box for all weekdays and is not a day, so the loop starts at 1.
        if (boxes[size_t(day)])
            days.append(day);
    }
    return days;
}

QString DatePart(const PeriodSelection &selection, const LogPeriod &logPeriod)
{
    const QString format = QStringLiteral("yyyy.MM.dd");
    if (selection.StartPos == selection.EndPos)
        return selection.StartDate.toString(format);
    // Different list positions that still span the whole log give an empty part, so the caption
    // then names only the weekdays.
    if (selection.StartDate != logPeriod.first.date() || selection.EndDate != logPeriod.last.date())
        return selection.StartDate.toString(format) + QStringLiteral("～") + selection.EndDate.toString(format);
    return {};
}

QString WeekdayPart(const WeekdayBoxes &flags)
{
    if (flags[0])
        return {};
    static const QStringList names{QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
                                   QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"),
                                   QStringLiteral("土")};
    QStringList chosen;
    // Day numbers start at 1 and names at 0: boxes 1 and 7 give "(日,土)".
    for (int day : TickedWeekdays(flags))
        chosen.append(names.at(day - 1));
    return QLatin1Char('(') + chosen.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

QString WeekdayName(const QDate &date)
{
    static const QString names = QStringLiteral("月火水木金土日"); // Qt: Monday 1 .. Sunday 7
    // The date must be valid: dayOfWeek() is 0 for an invalid date, which would make the index -1.
    return names.at(date.dayOfWeek() - 1);
}

QString DateWithWeekday(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('(') + WeekdayName(date) + QLatin1Char(')');
}

QString LogPeriodLabel(const LogPeriod &period)
{
    return DateWithWeekday(period.first.date()) + QStringLiteral("～") + DateWithWeekday(period.last.date());
}

QStringList PeriodDateList(const LogPeriod &period)
{
    QStringList entries;
    const QDate first = period.first.date();
    const qint64 days = first.daysTo(period.last.date());
    // daysTo() is a difference, so the last day needs <=: the 3rd to the 5th gives 2 and three
    // entries.
    for (qint64 i = 0; i <= days; ++i)
        entries.append(DateWithWeekday(first.addDays(i)));
    return entries;
}

QDate DateOfListEntry(const QString &entry)
{
    return QDate::fromString(entry.left(10), QStringLiteral("yyyy/MM/dd"));
}

ListPositions InitialListPositions(const PeriodSelection &selection, int count)
{
    // Each -1 is replaced on its own: the start falls back to the first entry and the end to the
    // last, which is 31 for 32 entries.
    return {selection.StartPos == -1 ? 0 : selection.StartPos, selection.EndPos == -1 ? count - 1 : selection.EndPos};
}

WeekdayBoxes InitialWeekdayBoxes(const PeriodSelection &selection)
{
    // {true} ticks only box 0; ApplyAllWeekdaysBox then fills the other seven.
    if (selection.isWholePeriod())
        return ApplyAllWeekdaysBox({true});
    return selection.WeekdayFlags;
}

WeekdayBoxes ApplyAllWeekdaysBox(WeekdayBoxes boxes)
{
    if (boxes[0])
        boxes.fill(true);
    return boxes;
}

UserNotice EndBeforeStartNotice()
{
    return Caution(QStringLiteral("終了日付は開始日付より前には設定できません。"));
}

UserNotice StartAfterEndNotice()
{
    return Caution(QStringLiteral("開始日付は終了日付より後には設定できません。"));
}

UserNotice NoWeekdayNotice()
{
    return Caution(QStringLiteral("曜日を全て外した状態では設定できません。"));
}

std::optional<ListOrderRefusal> CheckListOrder(PeriodList changed, int startPos, int endPos)
{
    // Equal positions pass, since they choose a single day.
    if (endPos >= startPos)
        return std::nullopt;
    if (changed == PeriodList::End)
        return ListOrderRefusal{EndBeforeStartNotice(), startPos};
    return ListOrderRefusal{StartAfterEndNotice(), endPos};
}

SqlCondition MakePeriodCondition(const QDate &start, const QDate &end, const WeekdayBoxes &boxes)
{
    const QString format = QStringLiteral("yyyy-MM-dd 00:00:00");
    // The end is exclusive and one day later, so the last day counts in full: 3 to 5 March becomes
    // >= 03-03 00:00:00 and < 03-06 00:00:00.
    SqlCondition condition{QStringLiteral("%1 >= ? AND %1 < ?").arg(kTimeColumn),
                           {start.toString(format), end.addDays(1).toString(format)}};
    // Sunday and Saturday ticked give IN (1,7). The list would be empty with no box ticked, which
    // RunSpecifiedPeriod refuses before it calls this.
    if (!boxes[0]) {
        QStringList days;
        for (int day : TickedWeekdays(boxes))
            days.append(QString::number(day));
        condition.text += QStringLiteral(" AND Weekday(%1) IN (%2)").arg(kTimeColumn, days.join(QLatin1Char(',')));
    }
    return condition;
}

PeriodRun RunSpecifiedPeriod(const PeriodSelection &current, const ListPositions &positions, const QStringList &entries,
                             const WeekdayBoxes &boxes)
{
    // Starting from current means a refusal hands back the old selection unchanged, with an empty
    // condition.
    PeriodRun run{std::nullopt, current, {}};
    // value() returns an empty string for a position outside the entries, which parses to an
    // invalid date instead of failing on the index.
    const QDate start = DateOfListEntry(entries.value(positions.start));
    const QDate end = DateOfListEntry(entries.value(positions.end));
    if (start > end) {
        run.refusal = EndBeforeStartNotice();
        return run;
    }
    // A ticked box 0 is enough by itself, because the other seven are filled in below.
    if (!boxes[0] && TickedWeekdays(boxes).isEmpty()) {
        run.refusal = NoWeekdayNotice();
        return run;
    }
    run.selection.StartPos = positions.start;
    run.selection.EndPos = positions.end;
    run.selection.StartDate = start;
    run.selection.EndDate = end;
    // The boxes are completed before they are stored, so the selection and the condition describe
    // the same days.
    run.selection.WeekdayFlags = ApplyAllWeekdaysBox(boxes);
    run.condition = MakePeriodCondition(start, end, run.selection.WeekdayFlags);
    return run;
}

QString MainCaptionForPeriod(const PeriodSelection &selection, const LogPeriod &logPeriod)
{
    if (selection.isWholePeriod())
        return kAnalyzerApplication + QLatin1Char(':');
    return kAnalyzerApplication + QLatin1Char('[') + DatePart(selection, logPeriod) +
           WeekdayPart(selection.WeekdayFlags) + QStringLiteral("]:");
}

} // namespace quilvo
