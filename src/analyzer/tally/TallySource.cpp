/*
 * Runs the tallies' queries on a read-only SQLite connection. A statement is prepared, its values
 * are bound in order, and it is stepped to its end; an SQLite error on the way is thrown. Records
 * reach the caller in two ways: as result rows, or as arguments of an aggregate function that
 * calls back for each record without producing a row for it. The second way goes through one
 * visitor object that the connection's function and the running visit share. The questions about
 * plans, indexes and the last rowid use the first way.
 */
#include "analyzer/tally/TallySource.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/SqlFunctions.h"
#include "analyzer/tally/TallyQuery.h"
#include "common/ErrorReport.h"
#include <QVariant>
#include <algorithm>
#include <utility>

namespace quilvo {

namespace {

void BindValue(sqlite3 *db, sqlite3_stmt *statement, int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        rc = sqlite3_bind_int64(statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(statement, index, value.toDouble());
        break;
    default:
        if (value.isNull()) {
            rc = sqlite3_bind_null(statement, index);
        } else {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes: text is gone at the end of this block,
            // before the statement is stepped.
            rc = sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    if (rc != SQLITE_OK)
        ThrowSqliteError(db, QStringLiteral("cannot bind a value of the tally query"));
}

const char *const kVisitFunction = "quilvo_visit";

// The step of the visiting aggregate: one call per record. An exception must
// not cross SQLite's frames: it is kept and the statement stopped.
void VisitStep(sqlite3_context *context, int, sqlite3_value **values)
{
    auto *visitor = static_cast<TallySource::RecordVisitor *>(sqlite3_user_data(context));
    try {
        visitor->call(visitor->callable, values);
    } catch (...) {
        visitor->error = std::current_exception();
        sqlite3_result_error(context, "the tally stopped", -1);
    }
}

void VisitFinal(sqlite3_context *context)
{
    // The aggregate still has to give a result; what the visit achieves lies in the callback's own
    // effects.
    sqlite3_result_null(context);
}

} // namespace

TallySource::TallySource(const QString &path)
    : m_path(path), m_db(OpenSqlite(path, SqliteOpen::ReadOnly)), m_visitor(std::make_unique<RecordVisitor>())
{
    RegisterSqlFunctions(m_db.get());
    UseFastNocase(m_db.get()); // the tallies compare URLs and addresses by the million
    // The -1 accepts a varying number of arguments, so one function serves scans of different
    // widths. SQLite keeps the visitor's address, so a visit assigns to this object and must not
    // replace it.
    if (sqlite3_create_function_v2(m_db.get(), kVisitFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, m_visitor.get(),
                                   nullptr, &VisitStep, &VisitFinal, nullptr) != SQLITE_OK)
        ThrowSqliteError(m_db.get(), QStringLiteral("cannot register the tally's record visitor"));
}

SqliteStatement TallySource::prepare(const QString &sql, const QVariantList &values)
{
    const QByteArray text = sql.toUtf8();
    SqliteStatement statement =
        PrepareSql(m_db.get(), text.constData(), QStringLiteral("cannot prepare the tally query"));
    // SQLite numbers parameters from 1, the list from 0.
    for (int i = 0; i < values.size(); ++i)
        BindValue(m_db.get(), statement.get(), i + 1, values[i]);
    return statement;
}

void TallySource::forEachRow(const BoundSql &query, const std::function<void(sqlite3_stmt *)> &row)
{
    SqliteStatement statement = prepare(query.text, query.values);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        row(statement.get());
    // The loop ends on an error as well as at the end of the rows; only SQLITE_DONE means that all
    // were seen.
    if (rc != SQLITE_DONE)
        ThrowSqliteError(m_db.get(), QStringLiteral("cannot run the tally query"));
}

// The connection has a single visitor, so a callback must not start another visit on the same
// source: that would overwrite the visitor and then clear it under the outer visit.
void TallySource::visitRecords(const RecordScan &scan, void (*call)(void *, RecordValues), void *callable)
{
    // Columns "rowid, 対象URL" become SELECT quilvo_visit(rowid, 対象URL) FROM and so on. Without
    // GROUP BY all records form one group, so the statement gives a single row.
    const BoundSql query = SelectSql(
        {QLatin1String(kVisitFunction) + QLatin1Char('(') + scan.columns + QLatin1Char(')'), scan.filter, scan.from});
    // Prepared before the visitor is filled, so a failure here leaves no pointer to the callable
    // behind.
    SqliteStatement statement = prepare(query.text, query.values);
    *m_visitor = {call, callable, nullptr};
    int rc = SQLITE_ROW;
    // The stepping itself makes the callbacks; the one result row is NULL and is ignored.
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    // Takes the error out and empties the visitor together, so the callable's address does not
    // outlast the visit, even when an exception follows.
    const std::exception_ptr error = std::exchange(*m_visitor, {}).error;
    // Comes before the check of rc: a throwing callback also makes the step fail, and the caller
    // should get the original exception rather than the SQLite error it led to.
    if (error)
        std::rethrow_exception(error);
    if (rc != SQLITE_DONE)
        ThrowSqliteError(m_db.get(), QStringLiteral("cannot run the tally query"));
}

QStringList TallySource::queryPlan(const BoundSql &query)
{
    QStringList lines;
    // Column 3 of a plan row is its readable detail, such as "SCAN WWW".
    forEachRow({QStringLiteral("EXPLAIN QUERY PLAN ") + query.text, query.values},
               [&lines](sqlite3_stmt *row) { lines.append(QString::fromUtf8(ColumnText(row, 3))); });
    return lines;
}

bool TallySource::hasIndex(const QString &column)
{
    bool exists = false;
    forEachRow({QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {column}},
               [&exists](sqlite3_stmt *) { exists = true; });
    return exists;
}

bool TallySource::indexCovers(const QString &column, const SqlCondition &filter)
{
    // Checked first because INDEXED BY with an absent index would throw instead of giving false.
    if (!hasIndex(column))
        return false;
    const QStringList plan = queryPlan(
        {QStringLiteral("SELECT rowid FROM WWW INDEXED BY \"%1\" WHERE %2").arg(column, filter.text), filter.values});
    // A line without these words, such as a search by a plain index, means that table rows are
    // fetched too. An empty plan proves nothing, and all_of alone would accept it.
    return !plan.isEmpty() && std::all_of(plan.begin(), plan.end(), [](const QString &line) {
        return line.contains(QStringLiteral("COVERING INDEX"));
    });
}

qint64 TallySource::lastRowid()
{
    qint64 last = 0;
    // MAX over an empty table gives one row holding NULL, which reads as 0.
    forEachRow({QStringLiteral("SELECT MAX(rowid) FROM WWW"), {}},
               [&last](sqlite3_stmt *row) { last = sqlite3_column_int64(row, 0); });
    return last;
}

std::string_view ColumnText(sqlite3_stmt *statement, int column)
{
    // The text is asked for before its length, since this call may convert the value and the
    // length must be that of the result. The view points into SQLite's memory and ends with the
    // next step or the statement, so a caller that keeps the text must copy it.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    if (!text)
        return {};
    return {text, size_t(sqlite3_column_bytes(statement, column))};
}

std::string_view ValueText(RecordValues values, int column)
{
    // NULL and empty text both give an empty view. The bytes belong to SQLite and last only for
    // the current callback.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[column]));
    if (!text)
        return {};
    return {text, size_t(sqlite3_value_bytes(values[column]))};
}

} // namespace quilvo
