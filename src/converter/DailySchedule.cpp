/*
 * Decides on each tick whether to convert, to return to normal waiting or to do nothing. Tick
 * doesn't set the converted flag itself: the caller must call MarkConverted after a Convert, or no
 * Restore follows.
 */
#include "converter/DailySchedule.h"

#include "converter/ConverterPaths.h"

namespace quilvo {
namespace {

QTime toSecond(const QTime &time)
{
    // Milliseconds are dropped so that 3:00:00.480 still equals 3:00:00.
    return QTime(time.hour(), time.minute(), time.second());
}

} // namespace

QString DailyInputFile(const QString &logLocate, VerType verType, int convTyp, const QDate &today)
{
    // On 1 March 2024 the date part is "240229".
    return JoinPath(logLocate, DailyPrefix(verType, convTyp) + today.addDays(-1).toString(QStringLiteral("yyMMdd")) +
                                   QStringLiteral(".log"));
}

TickDecision DailySchedule::Tick(const QDateTime &now, const DailyPlan &plan)
{
    const QTime time = toSecond(now.time());
    const QTime convTime = toSecond(plan.convTime);
    if (time == convTime)
        return {TickAction::Convert, DailyInputFile(plan.logLocate, plan.verType, plan.convTyp, now.date())};
    if (m_converted && (time > convTime || now.date() > m_convertedAt.date())) {
        m_converted = false;
        return {TickAction::Restore, {}};
    }
    return {};
}

void DailySchedule::MarkConverted(const QDateTime &at)
{
    m_converted = true;
    m_convertedAt = at;
}

} // namespace quilvo
