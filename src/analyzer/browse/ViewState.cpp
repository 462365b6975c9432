/*
 * Keeps the view rows and the chosen period, and joins that period to a view's condition. Changing
 * the period leaves rows already written alone.
 */
#include "analyzer/browse/ViewState.h"

namespace quilvo {

namespace {

size_t RowIndex(ViewKind kind)
{
    const int value = static_cast<int>(kind);
    Q_ASSERT(value >= 1 && value <= 5);
    // Kinds count from 1 and slots from 0, so kind 5 is slot 4. Without assertions, kind 0 wraps
    // to a huge index that at() rejects.
    return size_t(value - 1);
}

} // namespace

ListWindowShow ListWindowShowFromValue(int value)
{
    if (value == 0 || value == 1)
        return static_cast<ListWindowShow>(value);
    return ListWindowShow::Maximised;
}

ViewQueryRow &ViewState::ViewQuery(ViewKind kind)
{
    return m_rows.at(RowIndex(kind));
}

const ViewQueryRow &ViewState::ViewQuery(ViewKind kind) const
{
    return m_rows.at(RowIndex(kind));
}

SqlCondition ViewState::JoinPeriodCondition(const SqlCondition &condition) const
{
    if (m_periodCondition.isEmpty())
        return condition;
    if (condition.isEmpty())
        return m_periodCondition;
    // The values are appended in the order of the texts, because each "?" is filled by position.
    return {condition.text + QStringLiteral(" and ") + m_periodCondition.text,
            condition.values + m_periodCondition.values};
}

void ViewState::SetWholePeriod()
{
    m_periodSelection.StartPos = -1;
    m_periodSelection.EndPos = -1;
    m_periodCondition = {};
}

void ViewState::ResetForNewData()
{
    SetWholePeriod();
    LogSpanDays = 0;
}

void ViewState::ApplyPeriod(const PeriodRun &run)
{
    Q_ASSERT(!run.refusal);
    m_periodSelection = run.selection;
    m_periodCondition = run.condition;
}

} // namespace quilvo
