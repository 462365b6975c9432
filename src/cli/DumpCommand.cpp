// quilvo-cli dump: the rows of WWW as RFC 4180 CSV in UTF-8 on stdout.
#include "analyzer/logdb/CsvField.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "common/ErrorReport.h"
#include <QFileInfo>
#include <cstdio>
#include <optional>
#include <string>

namespace quilvo::cli {

namespace {

const char *const usage = "usage: quilvo-cli dump [--header] DB.mdb\n"
                          "Writes the rows of the table WWW of the log database DB.mdb to stdout as CSV\n"
                          "(RFC 4180, UTF-8, CR LF line ends), in stored order, eight columns, each text\n"
                          "exactly as stored (export writes CSV for a spreadsheet).\n"
                          "  --header   write the column names first\n"
                          "  --help     show this text\n";

constexpr int columnCount = 8;
constexpr size_t flushSize = 1 << 20; // bytes buffered before each write to stdout

struct DumpOptions {
    bool header = false;
    QString path;
};

int Fail(const QString &message)
{
    std::fprintf(stderr, "quilvo-cli dump: %s\n", qPrintable(message));
    return 1;
}

int UsageError(const QString &message)
{
    std::fprintf(stderr, "quilvo-cli dump: %s\n%s", qPrintable(message), usage);
    return 2;
}

// The options, or nullopt with the exit status in status (0 after --help).
std::optional<DumpOptions> ParseArguments(const QStringList &args, int &status)
{
    DumpOptions options;
    QStringList paths;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(usage, stdout);
            status = 0;
            return std::nullopt;
        }
        if (arg == QLatin1String("--header"))
            options.header = true;
        else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            status = UsageError(QStringLiteral("unknown option '%1'").arg(arg));
            return std::nullopt;
        } else {
            paths.append(arg);
        }
    }
    if (paths.size() != 1) {
        status = UsageError(QStringLiteral("expected one database file"));
        return std::nullopt;
    }
    options.path = paths.first();
    return options;
}

// Throws StepError unless the file holds a table WWW of eight columns.
void CheckLogTable(sqlite3 *db, const QString &path)
{
    const QString notLog = QStringLiteral("%1 is not a log database").arg(path);
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM pragma_table_info('WWW')", -1, &raw, nullptr) != SQLITE_OK)
        ThrowSqliteError(db, notLog);
    const SqliteStatement count(raw);
    if (sqlite3_step(count.get()) != SQLITE_ROW)
        ThrowSqliteError(db, notLog);
    if (sqlite3_column_int(count.get(), 0) != columnCount)
        throw StepError(notLog + QStringLiteral(" (no table WWW with eight columns)"));
}

bool Write(const std::string &bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

void AppendHeader(std::string &out)
{
    const QStringList &names = LogColumnNames();
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        AppendRawCsvField(out, names[i].toStdString());
    }
    out.append("\r\n");
}

void AppendRow(std::string &out, sqlite3_stmt *row)
{
    for (int i = 0; i < columnCount; ++i) {
        if (i > 0)
            out.push_back(',');
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, i));
        if (text)
            AppendRawCsvField(out, {text, static_cast<size_t>(sqlite3_column_bytes(row, i))});
    }
    out.append("\r\n");
}

// Streams the rows; returns the exit status.
int Dump(const DumpOptions &options)
{
    SqliteHandle db = OpenSqlite(options.path, SqliteOpen::ReadOnly);
    CheckLogTable(db.get(), options.path);
    const QString readContext = QStringLiteral("cannot read the rows of %1").arg(options.path);
    SqliteStatement rows = PrepareSql(db.get(), "SELECT * FROM WWW ORDER BY rowid", readContext);
    std::string out;
    out.reserve(flushSize + 4096);
    if (options.header)
        AppendHeader(out);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        AppendRow(out, rows.get());
        if (out.size() >= flushSize) {
            if (!Write(out))
                return Fail(QStringLiteral("cannot write to stdout"));
            out.clear();
        }
    }
    if (rc != SQLITE_DONE)
        ThrowSqliteError(db.get(), readContext);
    if (!Write(out) || std::fflush(stdout) != 0)
        return Fail(QStringLiteral("cannot write to stdout"));
    return 0;
}

} // namespace

int runDump(const QStringList &args)
{
    int status = 0;
    const std::optional<DumpOptions> options = ParseArguments(args, status);
    if (!options)
        return status;
    if (!QFileInfo(options->path).isFile())
        return Fail(QStringLiteral("%1: no such file").arg(options->path));
    try {
        return Dump(*options);
    } catch (const StepError &error) {
        return Fail(CliErrorText(error.description(), error.number()));
    }
}

} // namespace quilvo::cli
