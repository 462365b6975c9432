#include "analyzer/store/FileStore.h"
#include "analyzer/browse/ListQuery.h"
#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/logdb/FileAppendTarget.h"
#include "analyzer/logdb/FileImportTarget.h"
#include "analyzer/logdb/FileLedger.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/tally/CrossTally.h"
#include "analyzer/tally/TallySource.h"
#include "common/ErrorReport.h"
#include <charconv>

namespace quilvo {

namespace {

constexpr int kColumnCount = 8;
constexpr int kSentBytesColumn = 3;

// Throws StepError unless the file holds a table WWW of eight columns.
void CheckLogTable(TallySource &source)
{
    const QString notLog = QStringLiteral("%1 is not a log database").arg(source.path());
    int columns = 0;
    try {
        source.forEachRow({QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('WWW')"), {}},
                          [&columns](sqlite3_stmt *row) { columns = sqlite3_column_int(row, 0); });
    } catch (const StepError &error) {
        throw StepError(notLog + QStringLiteral(": ") + error.description(), error.number());
    }
    if (columns != kColumnCount)
        throw StepError(notLog + QStringLiteral(" (no table WWW with eight columns)"));
}

QString WhereOf(const SqlCondition &filter)
{
    return filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter.text;
}

// The query of filter's rows in order.
BoundSql RowsSql(const SqlCondition &filter, RowOrder order)
{
    switch (order) {
    case RowOrder::Stored:
        return {QStringLiteral("SELECT * FROM WWW") + WhereOf(filter) + QStringLiteral(" ORDER BY rowid"),
                filter.values};
    case RowOrder::TimeThenAll: {
        // Byte order for the texts (and number order for 送信ﾊﾞｲﾄ), as every store sorts them.
        QStringList terms{QStringLiteral("接続日時")};
        for (const QString &column : LogColumnNames())
            terms.append(QStringLiteral("\"%1\" COLLATE BINARY").arg(column));
        return {QStringLiteral("SELECT * FROM WWW") + WhereOf(filter) + QStringLiteral(" ORDER BY ") +
                    terms.join(QStringLiteral(", ")),
                filter.values};
    }
    case RowOrder::ListWindow:
        // LIMIT -1: every row, in the order (and tie-break) the grid pages in.
        return ListQuery::FromSelect(ViewSelectQuery(ViewQueryRow::ForCondition(filter)))
            .PagedSql(ReadDirection::Forward, 0, -1);
    }
    throw StepError(QStringLiteral("unknown row order"));
}

} // namespace

FileStore::FileStore(QString path) : m_path(std::move(path)) {}

FileStore::~FileStore() = default;

void FileStore::open()
{
    database();
}

LogDatabase &FileStore::database()
{
    if (!m_db) {
        m_db = std::make_unique<LogDatabase>(m_path, LogAccess::ReadOnly);
        InterruptWhen(SqliteHandleOf(m_db->database()), m_cancelCheck.get());
    }
    return *m_db;
}

TallySource &FileStore::source()
{
    // The tallies count the file this connection opened, as a window does.
    if (!m_source) {
        m_source = std::make_unique<TallySource>(TallySource::Of(&database(), m_path));
        m_source->setInterruptCheck(m_cancelCheck);
    }
    return *m_source;
}

qint64 FileStore::countRecords(const SqlCondition &filter)
{
    return CountViewRecords(database().database(), ViewQueryRow::ForCondition(filter));
}

std::optional<LogPeriod> FileStore::readPeriod(const SqlCondition &filter)
{
    return ReadViewPeriod(database().database(), filter);
}

int FileStore::countDates(const SqlCondition &filter)
{
    return GetRealDayCnt(database().database(), filter);
}

std::vector<UrlCount> FileStore::urlTally(const SqlCondition &filter)
{
    return RunUrlTally(source(), filter);
}

CrossTable FileStore::clientUrlTally(const SqlCondition &filter)
{
    return RunClientUrlTally(source(), filter);
}

CrossTable FileStore::urlTimeTally(const SqlCondition &filter, TimeUnit unit)
{
    return RunUrlTimeTally(source(), filter, unit);
}

WeekdayHourCounts FileStore::weekdayHourTally(const SqlCondition &filter)
{
    return RunWeekdayHourTally(source(), filter);
}

void FileStore::visitRows(const SqlCondition &filter, RowOrder order, const RowVisitor &visit)
{
    TallySource &rows = source();
    CheckLogTable(rows);
    const BoundSql sql = RowsSql(filter, order);
    const SqliteStatement statement = rows.prepare(sql.text, sql.values);
    sqlite3_stmt *step = statement.get();
    // In a column of integer affinity every text that reads as a whole
    // integer was stored as one (bar a blob, which no writer stores): its
    // text tells its type, without a call into SQLite for each row.
    const char *declared = sqlite3_column_decltype(step, kSentBytesColumn);
    const bool integerAffinity = declared && QByteArray(declared).toUpper().contains("INT");
    StoredRow row;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(step)) == SQLITE_ROW) {
        // The type first: reading a column's text changes what its type reads as.
        const bool integer = integerAffinity || sqlite3_column_type(step, kSentBytesColumn) == SQLITE_INTEGER;
        for (int i = 0; i < kColumnCount; ++i) {
            // SQLite's own text of each value: integers in decimal, reals as "%!.15g".
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(step, i));
            row.null[size_t(i)] = text == nullptr;
            row.texts[size_t(i)] = text ? std::string_view(text, size_t(sqlite3_column_bytes(step, i)))
                                        : std::string_view();
        }
        // An integer's text is its plain decimal.
        const std::string_view sentBytes = row.texts[kSentBytesColumn];
        const auto [end, error] = std::from_chars(sentBytes.data(), sentBytes.data() + sentBytes.size(), row.sentBytes);
        row.sentBytesIsInteger = integer && error == std::errc() && end == sentBytes.data() + sentBytes.size();
        if (!row.sentBytesIsInteger)
            row.sentBytes = ColumnValue(step, kSentBytesColumn).toLongLong();
        if (!visit(row))
            return;
    }
    if (rc != SQLITE_DONE)
        ThrowSqliteError(rows.handle(), QStringLiteral("cannot read the rows of %1").arg(m_path));
}

void FileStore::setCancelCheck(CancelCheck check)
{
    *m_cancelCheck = std::move(check);
}

std::unique_ptr<ImportTarget> FileStore::importTarget()
{
    return std::make_unique<FileImportTarget>(m_path);
}

std::unique_ptr<AppendTarget> FileStore::appendTarget()
{
    return std::make_unique<FileAppendTarget>(m_path);
}

Ledger FileStore::ledger()
{
    return ReadFileLedger(SqliteHandleOf(database().database()), m_path);
}

} // namespace quilvo
