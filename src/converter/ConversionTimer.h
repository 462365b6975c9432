#pragma once
// Timer1: ticks once a second, converts yesterday's log at the processing time.
#include "converter/DailySchedule.h"
#include <QObject>
#include <QTimer>
#include <functional>

namespace quilvo {

class ConversionTimer : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    // clock: the present moment (QDateTime::currentDateTime when empty).
    explicit ConversionTimer(Clock clock = {}, QObject *parent = nullptr);

    // The settings in effect from now on.
    void setPlan(const DailyPlan &plan);
    const DailyPlan &plan() const { return m_plan; }
    // Starts ticking (interval as it stands) / stops; a conversion under way goes on.
    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }
    const DailySchedule &schedule() const { return m_schedule; }

public slots:
    // One tick at the clock's moment. A conversion waits for convlog.exe with
    // the event loop running, so ticks (and this slot) may run meanwhile.
    void tick();

signals:
    // The interval went back to one second: the window runs ShowNextDate.
    void nextDateDue();
    // A daily conversion of inputFile starts / has ended: the day's log as its
    // directory spells it in any letter case (the asked-for name when absent).
    void conversionStarted(const QString &inputFile);
    void conversionFinished(const QString &inputFile, quilvo::ShellOutcome outcome);

private:
    Clock m_clock;
    QTimer m_timer;
    DailyPlan m_plan;
    DailySchedule m_schedule;
};

} // namespace quilvo
