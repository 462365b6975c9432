#include "analyzer/tally/TallyQuery.h"
#include "analyzer/browse/ViewState.h"

namespace quilvo {

namespace {

BoundSql Select(const QString &head, const SqlCondition &filter, const QString &tail = {},
                const QString &from = QStringLiteral(" FROM WWW"))
{
    QString text = head + from;
    if (!filter.isEmpty())
        text += QStringLiteral(" WHERE ") + filter.text;
    return {text + tail, filter.values};
}

} // namespace

TallyTarget HandedOverTarget(const ViewState &state)
{
    return {state.TargetChoice, state.TargetText};
}

SqlCondition TallyCondition(const ViewState &state, const TallyTarget &target, const TargetFilterSettings &settings)
{
    const SqlCondition view =
        state.CurrentViewKind == ViewKind::None ? SqlCondition{} : state.ViewQuery(state.CurrentViewKind).ViewCondition;
    return JoinViewAndTarget(view, TargetFilter(target.choice, target.typedText, settings));
}

BoundSql UrlTallySql(const SqlCondition &filter)
{
    return Select(QStringLiteral("SELECT 対象URL, COUNT(*) AS ｱｸｾｽ数"), filter,
                  QStringLiteral(" GROUP BY 対象URL ORDER BY 2 DESC, 1"));
}

BoundSql UrlRowidScanSql(const SqlCondition &filter)
{
    return Select(QStringLiteral("SELECT 対象URL, rowid"), filter);
}

BoundSql RowidScanSql(const SqlCondition &filter)
{
    return Select(QStringLiteral("SELECT rowid"), filter, {}, QStringLiteral(" FROM WWW NOT INDEXED"));
}

BoundSql IndexWalkSql(const QString &column, const SqlCondition &range)
{
    return Select(QStringLiteral("SELECT rowid, ") + column, range, QStringLiteral(" ORDER BY ") + column);
}

BoundSql ClientUrlScanSql(const SqlCondition &filter)
{
    return Select(QStringLiteral("SELECT ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ, 対象URL"), filter);
}

BoundSql UrlTimeScanSql(const SqlCondition &filter)
{
    return Select(QStringLiteral("SELECT 対象URL, 接続日時"), filter);
}

BoundSql RowidTimeScanSql(const SqlCondition &filter)
{
    return Select(QStringLiteral("SELECT rowid, 接続日時"), filter, {}, QStringLiteral(" FROM WWW NOT INDEXED"));
}

BoundSql AccessTimeScanSql(const SqlCondition &filter)
{
    return Select(QStringLiteral("SELECT 接続日時"), filter);
}

} // namespace quilvo
