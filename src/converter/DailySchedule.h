#pragma once
// The daily conversion's rules, one timer tick at a time, with the clock given.
#include "converter/ConvlogCommand.h"
#include "converter/ConversionTypes.h"
#include <QDateTime>
#include <QString>

namespace quilvo {

inline constexpr int kTickIntervalMs = 1000;   // waiting for the processing second
inline constexpr int kGuardIntervalMs = 60000; // the minute after a conversion

// The settings in effect for the timer (from the last successful check or start-up).
struct DailyPlan {
    QTime convTime;
    int convTyp = -1;
    VerType verType = VerType::Iis3;
    QString logLocate;
    QString convLocate;
    ConvlogSetup setup;
};

// logLocate + separator + the daily prefix + the day before today as
// "yymmdd" + ".log" (on 1 January: 31 December of the year before).
QString DailyInputFile(const QString &logLocate, VerType verType, int convTyp, const QDate &today);

enum class TickAction {
    None,    // nothing this tick
    Convert, // the processing second: interval to kGuardIntervalMs, run inputFile
    Restore, // first tick after the conversion's second: interval back to kTickIntervalMs, show the next date
};

struct TickDecision {
    TickAction action = TickAction::None;
    QString inputFile; // Convert only
};

// The converted flag and the rules of a tick. Ticks compare to the second.
class DailySchedule {
public:
    // now equals convTime: Convert. Otherwise, after a conversion, Restore once
    // now is past the conversion's second (a later time of day, or a later
    // date, so a time just before midnight still returns to one-second ticks).
    TickDecision Tick(const QDateTime &now, const DailyPlan &plan);
    // Sets the converted flag; at is the tick that gave Convert.
    void MarkConverted(const QDateTime &at);
    bool converted() const { return m_converted; }

private:
    bool m_converted = false;
    QDateTime m_convertedAt;
};

} // namespace quilvo
