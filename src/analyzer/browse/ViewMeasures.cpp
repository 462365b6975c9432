#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/browse/ViewState.h"
#include "analyzer/logdb/LogDatabase.h"
#include "common/ErrorReport.h"
#include <QSqlError>
#include <QSqlQuery>

namespace quilvo {

namespace {

QString WhereOf(const SqlCondition &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.text;
}

// Runs a one-row query forward-only and leaves it on that row.
void RunSingleRow(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw SqlStepError(query.lastError());
    BindValues(query, values);
    if (!query.exec())
        throw SqlStepError(query.lastError());
    if (!query.next())
        throw StepError(QStringLiteral("no result row: %1").arg(sql));
}

QDateTime AccessTime(const QVariant &value)
{
    return QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

qint64 CountRecords(QSqlDatabase db, const BoundSql &countQuery)
{
    QSqlQuery query(db);
    RunSingleRow(query, countQuery.text, countQuery.values);
    return query.value(0).toLongLong();
}

int GetRealDayCnt(QSqlDatabase db, const SqlCondition &condition)
{
    QSqlQuery query(db);
    RunSingleRow(query, QStringLiteral("SELECT COUNT(DISTINCT substr(接続日時, 1, 10)) FROM WWW") + WhereOf(condition),
                 condition.values);
    return query.value(0).toInt();
}

std::optional<LogPeriod> ReadViewPeriod(QSqlDatabase db, const SqlCondition &condition)
{
    // A lone MIN or MAX walks the 接続日時 index from its end to the first
    // matching row; both in one SELECT would scan the whole view instead.
    const QString where = WhereOf(condition);
    QSqlQuery query(db);
    RunSingleRow(
        query, QStringLiteral("SELECT (SELECT MIN(接続日時) FROM WWW%1), (SELECT MAX(接続日時) FROM WWW%1)").arg(where),
        condition.values + condition.values);
    if (query.value(0).isNull())
        return std::nullopt;
    const LogPeriod period{AccessTime(query.value(0)), AccessTime(query.value(1))};
    if (!period.first.isValid() || !period.last.isValid())
        throw StepError(QStringLiteral("unreadable access time in the table WWW"));
    return period;
}

int LogSpanDays(const std::optional<LogPeriod> &viewPeriod)
{
    if (!viewPeriod)
        return 1;
    return int(viewPeriod->first.date().daysTo(viewPeriod->last.date())) + 1;
}

void MeasureAllAddressView(QSqlDatabase db, ViewState &state)
{
    const SqlCondition &condition = state.ViewQuery(ViewKind::AllAddresses).ViewCondition;
    if (std::optional<LogPeriod> period = ReadViewPeriod(db, condition))
        state.ViewPeriod = period;
    state.LogSpanDays = LogSpanDays(state.ViewPeriod);
    state.LogDayCount = GetRealDayCnt(db, condition);
}

} // namespace quilvo
