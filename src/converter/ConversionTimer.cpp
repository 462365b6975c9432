#include "converter/ConversionTimer.h"

#include "common/General.h"

namespace quilvo {

ConversionTimer::ConversionTimer(Clock clock, QObject *parent)
    : QObject(parent), m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime))
{
    // Each second must get its tick: a coarse timer may skip the processing second.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ConversionTimer::tick);
}

void ConversionTimer::setPlan(const DailyPlan &plan)
{
    m_plan = plan;
}

void ConversionTimer::start()
{
    m_timer.start();
}

void ConversionTimer::stop()
{
    m_timer.stop();
}

void ConversionTimer::tick()
{
    const QDateTime now = m_clock();
    const TickDecision decision = m_schedule.Tick(now, m_plan);
    if (decision.action == TickAction::Restore) {
        m_timer.setInterval(kTickIntervalMs);
        emit nextDateDue();
    } else if (decision.action == TickAction::Convert) {
        m_timer.setInterval(kGuardIntervalMs);
        // The plan may change while convlog runs; this run keeps the one it began with.
        const DailyPlan plan = m_plan;
        // IIS names its logs in lower case; the daily name is in upper case.
        const QString inputFile = FindFileIgnoringCase(decision.inputFile);
        emit conversionStarted(inputFile);
        const ShellOutcome outcome = RunConvlog(plan.verType, plan.setup, plan.convTyp, plan.convLocate, inputFile);
        m_schedule.MarkConverted(now);
        emit conversionFinished(inputFile, outcome);
    }
}

} // namespace quilvo
