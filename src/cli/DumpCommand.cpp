// quilvo-cli dump: the rows of WWW of a store as RFC 4180 CSV in UTF-8 on stdout.
#include "analyzer/logdb/CsvField.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/store/LogStore.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/StoreArgument.h"
#include "common/ErrorReport.h"
#include <cstdio>
#include <optional>
#include <string>

namespace quilvo::cli {

namespace {

const std::string usage =
    std::string("usage: quilvo-cli dump [--header] DB.mdb\n"
                "       quilvo-cli dump [--header] [--order stored|time] [--password-file F] STORE\n"
                "Writes the rows of the table WWW of the log database DB.mdb (or of a store) to\n"
                "stdout as CSV (RFC 4180, UTF-8, CR LF line ends), eight columns, each text\n"
                "exactly as stored (export writes CSV for a spreadsheet).\n"
                "  --header   write the column names first\n"
                "  --order stored|time   stored: a file's stored order, a server's rows by\n"
                "             time and then every column (the default); time: by 接続日時,\n"
                "             then every column in byte order, the same on every store\n"
                "  --help     show this text\n") +
    kStoreUsage;

constexpr size_t flushSize = 1 << 20; // bytes buffered before each write to stdout

struct DumpOptions {
    bool header = false;
    RowOrder order = RowOrder::Stored;
    QString store;
    QString passwordFile;
};

int Fail(const QString &message)
{
    std::fprintf(stderr, "quilvo-cli dump: %s\n", qPrintable(message));
    return 1;
}

int UsageError(const QString &message)
{
    std::fprintf(stderr, "quilvo-cli dump: %s\n%s", qPrintable(message), usage.c_str());
    return 2;
}

// Takes --order's value; an error text, empty when fine.
QString TakeOrder(DumpOptions &options, const QString &value)
{
    if (value == QLatin1String("stored"))
        options.order = RowOrder::Stored;
    else if (value == QLatin1String("time"))
        options.order = RowOrder::TimeThenAll;
    else
        return QStringLiteral("--order wants stored or time, not '%1'").arg(value);
    return {};
}

// The options, or nullopt with the exit status in status (0 after --help).
std::optional<DumpOptions> ParseArguments(const QStringList &args, int &status)
{
    DumpOptions options;
    QStringList paths;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(usage.c_str(), stdout);
            status = 0;
            return std::nullopt;
        }
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        const bool valued = name == QLatin1String("--order") || name == QLatin1String("--password-file");
        if (arg == QLatin1String("--header")) {
            options.header = true;
        } else if (valued) {
            if (!arg.contains(QLatin1Char('=')) && i + 1 == args.size()) {
                status = UsageError(QStringLiteral("%1 wants a value").arg(arg));
                return std::nullopt;
            }
            const QString value = arg.contains(QLatin1Char('=')) ? arg.section(QLatin1Char('='), 1) : args[++i];
            if (name == QLatin1String("--password-file")) {
                options.passwordFile = value;
            } else if (const QString error = TakeOrder(options, value); !error.isEmpty()) {
                status = UsageError(error);
                return std::nullopt;
            }
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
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
    options.store = paths.first();
    return options;
}

bool Write(const std::string &bytes)
{
    // An empty string counts as written, 0 == 0, which Dump needs when the last flush left nothing
    // over.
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

void AppendRow(std::string &out, const StoredRow &row)
{
    for (size_t i = 0; i < row.texts.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        if (!row.null[i])
            AppendRawCsvField(out, row.texts[i]);
    }
    out.append("\r\n");
}

// Streams the rows; returns the exit status.
int Dump(const DumpOptions &options, LogStore &store)
{
    std::string out;
    out.reserve(flushSize + 4096);
    if (options.header)
        AppendHeader(out);
    bool written = true;
    store.visitRows({}, options.order, [&](const StoredRow &row) {
        AppendRow(out, row);
        if (out.size() >= flushSize) {
            written = Write(out);
            out.clear();
        }
        return written;
    });
    if (!written || !Write(out) || std::fflush(stdout) != 0)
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
    InstallInterruptHandlers();
    try {
        QString error;
        const std::unique_ptr<LogStore> store = OpenStoreArgument(options->store, options->passwordFile, error, status);
        if (!store)
            return status == 2 ? UsageError(error) : Fail(error);
        return Dump(*options, *store);
    } catch (const StepError &error) {
        return Fail(StepFailureText(error));
    }
}

} // namespace quilvo::cli
