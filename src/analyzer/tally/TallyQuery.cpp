/*
 * Builds the tallies' SQL from a filter, carrying text and bound values together so that
 * placeholders and values stay in step. The scan functions only describe columns, filter and
 * source; SelectSql turns such a description into a statement. The order of a scan's columns
 * matters to its readers, which fetch values by position.
 */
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
    // Only the filter's values are returned, so head, from and tail must hold no placeholders.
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

BoundSql SelectSql(const RecordScan &scan)
{
    return Select(QStringLiteral("SELECT ") + scan.columns, scan.filter, {}, QStringLiteral(" FROM ") + scan.from);
}

RecordScan UrlRowidScan(const SqlCondition &filter)
{
    return {QStringLiteral("対象URL, rowid"), filter};
}

RecordScan RowidScan(const SqlCondition &filter, const QStringList &also)
{
    // NOT INDEXED rules out the table's indexes but still lets SQLite seek by rowid, so a rowid
    // range in the filter reads just its part of the table.
    return {(QStringList{QStringLiteral("rowid")} + also).join(QStringLiteral(", ")), filter,
            QStringLiteral("WWW NOT INDEXED")};
}

RecordScan IndexWalk(const QString &column, const SqlCondition &range)
{
    // With INDEXED BY, preparing the statement fails if the index is absent or unusable, so a
    // caller must know that it exists.
    return {QStringLiteral("rowid, ") + column, range, QStringLiteral("WWW INDEXED BY ") + column};
}

RecordScan ClientUrlScan(const SqlCondition &filter)
{
    return {QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ, 対象URL"), filter};
}

BoundSql ClientUrlScanSql(const SqlCondition &filter)
{
    return SelectSql(ClientUrlScan(filter));
}

RecordScan UrlTimeScan(const SqlCondition &filter)
{
    return {QStringLiteral("対象URL, 接続日時"), filter};
}

BoundSql UrlTimeScanSql(const SqlCondition &filter)
{
    return SelectSql(UrlTimeScan(filter));
}

RecordScan AccessTimeScan(const SqlCondition &filter)
{
    return {QStringLiteral("接続日時"), filter};
}

BoundSql AccessTimeScanSql(const SqlCondition &filter)
{
    return SelectSql(AccessTimeScan(filter));
}

} // namespace quilvo
