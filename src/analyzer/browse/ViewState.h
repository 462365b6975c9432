#pragma once
// The view state shared by the view commands, the list windows, the period
// dialog and the tally windows. One object for the run, owned by the main
// window and passed by reference; used on the GUI thread only.
#include "analyzer/browse/PeriodSelection.h"
#include "analyzer/browse/TargetFilter.h"
#include "analyzer/browse/ViewKind.h"
#include "analyzer/browse/ViewQuery.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/SqlCondition.h"
#include <QString>
#include <array>
#include <optional>

namespace quilvo {

class LogDatabase;

// The window state of a new list window; the stored values 0..2 are fixed (CWinSize).
enum class ListWindowShow : int { Normal = 0, Minimised = 1, Maximised = 2 };
// The state for a stored value; Maximised (the default) for any other value.
ListWindowShow ListWindowShowFromValue(int value);

// Measured by the all-address command for the hard copy of a list window; twips.
struct ScreenMetrics {
    int borderWidth = 0;
    int captionHeight = 0;
};

class ViewState {
public:
    // The query row of kind 1..5 (kind None is a programming error).
    ViewQueryRow &ViewQuery(ViewKind kind);
    const ViewQueryRow &ViewQuery(ViewKind kind) const;

    // condition unchanged while the whole period is in effect; else
    // "condition and PeriodCondition", or PeriodCondition alone. condition is
    // an AND chain or parenthesised (as every view's condition is).
    SqlCondition JoinPeriodCondition(const SqlCondition &condition) const;

    // The whole log period: both list positions -1, PeriodCondition empty
    // (the weekday flags stay).
    void SetWholePeriod();
    // Loading new data: the whole period again, and LogSpanDays 0.
    void ResetForNewData();
    // The outcome of "実行（指定期間）" that was not refused.
    void ApplyPeriod(const PeriodRun &run);

    const SqlCondition &PeriodCondition() const { return m_periodCondition; }
    const quilvo::PeriodSelection &PeriodSelection() const { return m_periodSelection; }

    std::array<QString, 7> PrivateAddressList{}; // IP0..IP6
    ListWindowShow ListWindowState = ListWindowShow::Maximised;
    std::optional<LogPeriod> ViewPeriod; // unset until an all-address view held records
    int LogSpanDays = 0;
    int LogDayCount = 0;
    quilvo::ScreenMetrics ScreenMetrics;

    // Handed from a list window to a tally window.
    ViewKind CurrentViewKind = ViewKind::None;
    TargetUrlChoice TargetChoice = TargetUrlChoice::AllUrls;
    QString TargetText;
    // The list window's connection, whose file the tally counts even after
    // the path names another one; null when none. Valid while the tally
    // window it opened is open (the list window waits for it).
    const LogDatabase *ListDatabase = nullptr;

private:
    std::array<ViewQueryRow, 5> m_rows{};
    SqlCondition m_periodCondition;
    quilvo::PeriodSelection m_periodSelection;
};

} // namespace quilvo
