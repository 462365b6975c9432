/*
 * Reads a log database through the SQLite API, on a connection opened here or one borrowed from a
 * window. On an owned connection visitRecords wraps a scan's columns in an aggregate function, so
 * SQLite calls VisitStep for each record and that calls the visitor set for the scan; a borrowed
 * one steps row by row in stepRecords. ReadSnapshot opens the read transaction and notes the
 * journal mode, and sibling reads both, so a snapshot must be held before a sibling is asked for.
 */
#include "analyzer/tally/TallySource.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/SqlFunctions.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallyTexts.h"
#include "common/ErrorReport.h"
#include <QVariant>
#include <algorithm>
#include <utility>
#include <vector>

namespace quilvo {

namespace {

// Parameter index counts from 1. Types outside the listed ones are bound as the text that toString
// gives.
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
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since text dies at the end of this
            // block, before the statement is stepped.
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
        // The error result makes sqlite3_step fail, which ends the loop in visitRecords; the kept
        // exception is thrown again there.
        visitor->error = std::current_exception();
        sqlite3_result_error(context, "the tally stopped", -1);
    }
}

// An aggregate must have a final callback, but the records were already handled in VisitStep, so
// the single result row carries nothing.
void VisitFinal(sqlite3_context *context)
{
    sqlite3_result_null(context);
}

} // namespace

TallySource::TallySource(const QString &path) : m_path(path), m_visitor(std::make_unique<RecordVisitor>())
{
    m_identity = OpenIdentified(path, [this, &path] { m_owned = OpenSqlite(path, SqliteOpen::ReadOnly); });
    m_handle = m_owned.get();
    sqlite3_busy_timeout(m_handle, kTallyBusyTimeoutMs);
    RegisterSqlFunctions(m_handle);
    UseFastNocase(m_handle); // the tallies compare URLs and addresses by the million
    // The -1 accepts any number of columns. SQLite keeps the visitor's address, which is why it
    // lives on the heap: moving the TallySource leaves it in place.
    if (sqlite3_create_function_v2(m_handle, kVisitFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, m_visitor.get(),
                                   nullptr, &VisitStep, &VisitFinal, nullptr) != SQLITE_OK)
        ThrowSqliteError(m_handle, QStringLiteral("cannot register the tally's record visitor"));
}

// Leaves m_owned empty, which is how visitRecords knows that its aggregate was not registered by
// this source.
TallySource::TallySource(const QString &path, sqlite3 *borrowed, const std::optional<FileIdentity> &identity)
    : m_path(path), m_handle(borrowed), m_identity(identity), m_visitor(std::make_unique<RecordVisitor>())
{
}

TallySource::~TallySource() = default;

TallySource TallySource::Of(const LogDatabase *opened, const QString &path)
{
    if (!opened)
        return TallySource(path);
    // Without a known identity nothing could show that path still names the same file, so the
    // borrowed connection is used straight away.
    if (opened->identity()) {
        try {
            TallySource own(path);
            // Compared after opening, so the test is about the file this new connection really
            // reads, even if path was given another file a moment ago.
            if (own.m_identity == opened->identity())
                return own;
        } catch (const StepError &) {
            // The path names no readable file now: opened still reads its own.
        }
    }
    sqlite3 *connection = SqliteHandleOf(opened->database());
    if (!connection)
        throw StepError(QStringLiteral("the window's connection is not an SQLite one"));
    return TallySource(path, connection, opened->identity());
}

void TallySource::setInterruptCheck(std::shared_ptr<const std::function<bool()>> check)
{
    // Stored first because SQLite receives only the raw pointer; this shared_ptr keeps the
    // function alive while the handler may call it.
    m_interruptCheck = std::move(check);
    InterruptWhen(m_handle, m_interruptCheck.get());
}

void InterruptWhen(sqlite3 *connection, const std::function<bool()> *check)
{
    // SQLite's virtual machine steps between two questions, counted per
    // statement: a statement of the tallies' that reads a few thousand
    // entries is asked too, at a cost too small to measure.
    constexpr int stepsPerQuestion = 1'000;
    if (!check) {
        sqlite3_progress_handler(connection, 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        connection, stepsPerQuestion,
        [](void *asked) {
            const auto &interrupt = *static_cast<const std::function<bool()> *>(asked);
            // A nonzero answer makes the running sqlite3_step fail with SQLITE_INTERRUPT. The
            // function is tested first because calling an empty std::function throws.
            return interrupt && interrupt() ? 1 : 0;
        },
        const_cast<std::function<bool()> *>(check));
}

std::optional<TallySource> TallySource::sibling() const
{
    // With no snapshot there is no lock to keep writers out, and in WAL mode a writer may commit
    // between the starts of the two connections, which would then read different states. Without
    // an identity the second file could not be compared.
    if (m_snapshots == 0 || !m_rollbackJournal || !m_identity)
        return std::nullopt;
    try {
        TallySource other(m_path);
        if (other.m_identity == m_identity) {
            other.setInterruptCheck(m_interruptCheck);
            return other;
        }
    } catch (const StepError &) {
        // Gone or unreadable by now: this connection does the work alone.
    }
    return std::nullopt;
}

SqliteStatement TallySource::prepare(const QString &sql, const QVariantList &values)
{
    const QByteArray text = sql.toUtf8();
    SqliteStatement statement =
        PrepareSql(m_handle, text.constData(), QStringLiteral("cannot prepare the tally query"));
    // SQLite numbers parameters from 1, so values[0] goes to parameter 1.
    for (int i = 0; i < values.size(); ++i)
        BindValue(m_handle, statement.get(), i + 1, values[i]);
    return statement;
}

void TallySource::forEachRow(const BoundSql &query, const std::function<void(sqlite3_stmt *)> &row)
{
    SqliteStatement statement = prepare(query.text, query.values);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        row(statement.get());
    if (rc != SQLITE_DONE)
        ThrowSqliteError(m_handle, QStringLiteral("cannot run the tally query"));
}

void TallySource::visitRecords(const RecordScan &scan, void (*call)(void *, RecordValues), void *callable)
{
    if (!m_owned) {
        const BoundSql query = SelectSql(scan);
        SqliteStatement statement = prepare(query.text, query.values);
        stepRecords(statement.get(), call, callable);
        return;
    }
    // Columns "a, b" become "SELECT quilvo_visit(a, b) FROM ...". Without GROUP BY the whole scan
    // is one group, so SQLite visits all records before it returns a single row.
    const BoundSql query = SelectSql(
        {QLatin1String(kVisitFunction) + QLatin1Char('(') + scan.columns + QLatin1Char(')'), scan.filter, scan.from});
    SqliteStatement statement = prepare(query.text, query.values);
    *m_visitor = {call, callable, nullptr};
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    // Takes the error out and clears the visitor in one step, so no pointer to the caller's
    // callable outlasts this call.
    const std::exception_ptr error = std::exchange(*m_visitor, {}).error;
    // Checked before rc: after a throwing visit rc holds only the generic failure set by
    // VisitStep, which would hide the real exception.
    if (error)
        std::rethrow_exception(error);
    if (rc != SQLITE_DONE)
        ThrowSqliteError(m_handle, QStringLiteral("cannot run the tally query"));
}

void TallySource::stepRecords(sqlite3_stmt *statement, void (*call)(void *, RecordValues), void *callable)
{
    std::vector<sqlite3_value *> values(size_t(sqlite3_column_count(statement)));
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // Fetched again for each row, because SQLite's value pointers hold only until the next
        // step; call must not keep them.
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = sqlite3_column_value(statement, int(i));
        call(callable, values.data());
    }
    if (rc != SQLITE_DONE)
        ThrowSqliteError(m_handle, QStringLiteral("cannot run the tally query"));
}

QStringList TallySource::queryPlan(const BoundSql &query)
{
    QStringList lines;
    // Column 3 of EXPLAIN QUERY PLAN is the readable detail, after the id, the parent and an
    // unused column.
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
    // INDEXED BY with a missing index would make the prepare fail, so its existence is settled
    // first.
    if (!hasIndex(column))
        return false;
    // Only rowid is selected, which every index entry carries, so the plan says COVERING INDEX
    // only if the filter needs no further column. The filter text must not be empty, or the WHERE
    // would be a syntax error.
    const QStringList plan = queryPlan(
        {QStringLiteral("SELECT rowid FROM WWW INDEXED BY \"%1\" WHERE %2").arg(column, filter.text), filter.values});
    // all_of is true for an empty list, hence the separate test. One line without a covering
    // index, such as a subquery's table scan, makes the answer false.
    return !plan.isEmpty() && std::all_of(plan.begin(), plan.end(), [](const QString &line) {
        return line.contains(QStringLiteral("COVERING INDEX"));
    });
}

qint64 TallySource::lastRowid()
{
    qint64 last = 0;
    // MAX over an empty table still gives one row, holding NULL, which sqlite3_column_int64 reads
    // as 0.
    forEachRow({QStringLiteral("SELECT MAX(rowid) FROM WWW"), {}},
               [&last](sqlite3_stmt *row) { last = sqlite3_column_int64(row, 0); });
    return last;
}

ReadSnapshot::ReadSnapshot(TallySource &source) : m_source(source)
{
    // A nested snapshot only raises the count; its m_began stays false, so it never ends the outer
    // transaction.
    if (m_source.m_snapshots++ > 0)
        return;
    sqlite3 *db = m_source.handle();
    try {
        // Nonzero means no transaction is open. A borrowed connection may already be inside one,
        // which is then used and left for its owner to end.
        if (sqlite3_get_autocommit(db) != 0) {
            ExecSql(db, "BEGIN", QStringLiteral("cannot begin reading the file"));
            m_began = true;
        }
        // The first read takes the shared lock, waiting out a writer's commit.
        QString mode;
        m_source.forEachRow({QStringLiteral("PRAGMA journal_mode"), {}},
                            [&mode](sqlite3_stmt *row) { mode = QString::fromUtf8(ColumnText(row, 0)); });
        m_source.forEachRow({QStringLiteral("SELECT count(*) FROM sqlite_schema"), {}}, [](sqlite3_stmt *) {});
        // Any mode other than WAL counts as a rollback journal here.
        m_source.m_rollbackJournal = mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0;
    } catch (const StepError &error) {
        // The destructor does not run for a constructor that throws, so the count and the
        // transaction are undone here.
        --m_source.m_snapshots;
        if (m_began)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and
        // 517 & 0xff is 5, SQLITE_BUSY.
        if ((error.number() & 0xff) == SQLITE_BUSY || (error.number() & 0xff) == SQLITE_LOCKED)
            throw FileBusyError(error.description(), error.number());
        throw;
    }
}

ReadSnapshot::~ReadSnapshot()
{
    // The count drops whether or not this object began the transaction. Snapshots must end in
    // reverse order: if the outer one went first, the count would not be 0 there and no COMMIT
    // would follow.
    if (--m_source.m_snapshots == 0 && m_began)
        sqlite3_exec(m_source.handle(), "COMMIT", nullptr, nullptr, nullptr); // only read: nothing to lose
}

std::string_view ColumnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    if (!text)
        return {};
    // The length is asked after the text, so it counts the bytes of the UTF-8 form. The view holds
    // only until the statement is stepped or finalized.
    return {text, size_t(sqlite3_column_bytes(statement, column))};
}

QVariant ColumnValue(sqlite3_stmt *statement, int column)
{
    // The type is read before any value, because SQLite leaves it undefined once a conversion has
    // taken place.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(ColumnText(statement, column)));
    }
}

std::string_view ValueText(RecordValues values, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[column]));
    if (!text)
        return {};
    // As in ColumnText the length follows the text; inside a visit the bytes last only for that
    // call, so a visitor copies what it keeps.
    return {text, size_t(sqlite3_value_bytes(values[column]))};
}

} // namespace quilvo
