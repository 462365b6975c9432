#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/browse/TargetFilter.h"
#include "analyzer/browse/ViewState.h"
#include "analyzer/logdb/ColumnSplit.h"
#include "analyzer/logdb/LogDatabase.h"
#include "common/ErrorReport.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <algorithm>
#include <future>
#include <vector>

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

qint64 CountRecords(QSqlDatabase db, const BoundSql &countQuery)
{
    QSqlQuery query(db);
    RunSingleRow(query, countQuery.text, countQuery.values);
    return query.value(0).toLongLong();
}

// How SQLite answers a count: by reading every row of WWW, by reading every
// entry of one index (column is the indexed column), or otherwise.
struct CountPlan {
    enum class Reads { WholeTable, WholeIndex, Part } reads = Reads::Part;
    QString column;
};

CountPlan PlanOf(QSqlDatabase db, const BoundSql &query)
{
    QSqlQuery plan(db);
    plan.setForwardOnly(true);
    if (!plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + query.text))
        throw SqlStepError(plan.lastError());
    BindValues(plan, query.values);
    if (!plan.exec())
        throw SqlStepError(plan.lastError());
    static const QRegularExpression fullScan(QStringLiteral("^SCAN (TABLE )?WWW$"));
    static const QRegularExpression indexScan(QStringLiteral("^SCAN (TABLE )?WWW USING COVERING INDEX (\\S+)$"));
    QStringList lines;
    while (plan.next())
        lines.append(plan.value(3).toString());
    if (lines.size() != 1)
        return {};
    if (fullScan.match(lines[0]).hasMatch())
        return {CountPlan::Reads::WholeTable, {}};
    const QRegularExpressionMatch index = indexScan.match(lines[0]);
    if (!index.hasMatch())
        return {};
    QSqlQuery columns(db);
    RunSingleRow(columns, QStringLiteral("SELECT COUNT(*), MIN(name) FROM pragma_index_info(?)"), {index.captured(2)});
    if (columns.value(0).toInt() != 1)
        return {};
    return {CountPlan::Reads::WholeIndex, columns.value(1).toString()};
}

qint64 LastRowid(QSqlDatabase db)
{
    QSqlQuery query(db);
    RunSingleRow(query, QStringLiteral("SELECT MAX(rowid) FROM WWW"), {});
    return query.value(0).toLongLong();
}

QDateTime AccessTime(const QVariant &value)
{
    return QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The dates of condition's records (every record's for an empty one), one
// seek of the 接続日時 index per date: each walks the index from a date's
// start to its first record within condition, so all of them together read
// the index at most once. Where every such time starts with an ASCII
// "YYYY-MM-DD"-long prefix; nullopt leaves the odd tables, and a file
// without the index, to the counting query.
std::optional<int> CountDatesByIndex(QSqlDatabase db, const SqlCondition &condition)
{
    QSqlQuery index(db);
    RunSingleRow(index, QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND name = '接続日時'"),
                 {});
    if (index.value(0).toInt() == 0)
        return std::nullopt;
    // Another index the condition could use would find its records again for every date.
    const QString from = QStringLiteral(" FROM WWW INDEXED BY 接続日時");
    QSqlQuery first(db);
    RunSingleRow(first, QStringLiteral("SELECT MIN(接続日時), typeof(MIN(接続日時))") + from + WhereOf(condition),
                 condition.values);
    if (first.value(0).isNull())
        return 0;
    if (first.value(1).toString() != QLatin1String("text"))
        return std::nullopt; // numbers sort before every text
    QSqlQuery next(db);
    next.setForwardOnly(true);
    const QString within = condition.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(condition.text);
    if (!next.prepare(QStringLiteral("SELECT MIN(接続日時)") + from + QStringLiteral(" WHERE 接続日時 >= ?") + within))
        throw SqlStepError(next.lastError());
    QByteArray time = first.value(0).toString().toUtf8();
    int days = 0;
    for (;;) {
        QByteArray date = time.left(10);
        if (date.size() < 10 ||
            std::any_of(date.begin(), date.end(), [](char c) { return (c & 0x80) != 0 || c == 0x7f; }))
            return std::nullopt;
        ++days;
        date[9] = char(date[9] + 1); // the first text after every text of this date
        next.addBindValue(QString::fromLatin1(date));
        for (const QVariant &value : condition.values)
            next.addBindValue(value);
        if (!next.exec() || !next.next())
            throw SqlStepError(next.lastError());
        if (next.value(0).isNull())
            return days;
        time = next.value(0).toString().toUtf8();
    }
}

} // namespace

// A count that reads the whole table or a whole index (SQLite counts a table
// without a condition from its page counts) is split in two parts, counted at
// once on two connections: rowid halves, or ranges of the index split at a
// sampled text, whose NULL entries are counted after.
qint64 CountViewRecords(QSqlDatabase db, const ViewQueryRow &row, const SqlCondition &target)
{
    const BoundSql whole = ViewCountQuery(row, target);
    const bool conditioned = !JoinViewAndTarget(row.ViewCondition, target).isEmpty();
    const CountPlan plan = conditioned ? PlanOf(db, whole) : CountPlan{};
    std::vector<SqlCondition> parts;
    SqlCondition nulls;
    if (plan.reads == CountPlan::Reads::WholeTable) {
        const qint64 middle = LastRowid(db) / 2;
        parts = {{QStringLiteral("rowid <= ?"), {middle}}, {QStringLiteral("rowid > ?"), {middle}}};
    } else if (plan.reads == CountPlan::Reads::WholeIndex) {
        const QString column = QLatin1Char('"') + plan.column + QLatin1Char('"');
        parts = TextRanges(column, SampledSplitTexts(SqliteHandleOf(db), column, 2));
        nulls = {column + QStringLiteral(" IS NULL"), {}};
    }
    if (parts.size() != 2)
        return CountRecords(db, whole);
    const BoundSql lowerPart = ViewCountQuery(row, SqlCondition::And(target, parts[0]));
    const BoundSql upperPart = ViewCountQuery(row, SqlCondition::And(target, parts[1]));
    std::future<qint64> upper = std::async(std::launch::async, [path = db.databaseName(), &upperPart] {
        const LogDatabase second(path, LogAccess::ReadOnly);
        return CountRecords(second.database(), upperPart);
    });
    qint64 lower = 0;
    try {
        lower = CountRecords(db, lowerPart);
        if (!nulls.isEmpty())
            lower += CountRecords(db, ViewCountQuery(row, SqlCondition::And(target, nulls)));
    } catch (...) {
        upper.wait();
        throw;
    }
    return lower + upper.get();
}

int GetRealDayCnt(QSqlDatabase db, const SqlCondition &condition)
{
    if (const std::optional<int> days = CountDatesByIndex(db, condition))
        return *days;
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
    const std::optional<LogPeriod> period = ReadViewPeriod(db, condition);
    ApplyAllAddressMeasures(state, period, GetRealDayCnt(db, condition));
}

void ApplyAllAddressMeasures(ViewState &state, const std::optional<LogPeriod> &period, int dayCount)
{
    if (period)
        state.ViewPeriod = period;
    state.LogSpanDays = LogSpanDays(state.ViewPeriod);
    state.LogDayCount = dayCount;
}

} // namespace quilvo
