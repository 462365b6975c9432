// quilvo-cli import: NCSA log files into a new log database (or a server's
// table), as the analyzer imports them, or added to a store by its ledger
// (--append), for scripted imports (cron) and for testing the import.
#include "analyzer/import/AppendImport.h"
#include "analyzer/import/ImportDriver.h"
#include "analyzer/logdb/AppendTarget.h"
#include "analyzer/logdb/ImportTarget.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/store/LogStore.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/StoreArgument.h"
#include "common/General.h"
#include "common/SettingsStore.h"
#include "common/UtcOffset.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <optional>
#include <string>

namespace quilvo::cli {

namespace {

// Imports log files along one of three paths: into a fresh database file built aside and committed
// at the end, into a server's table, or, when appending, into a store through its append target,
// once or in a loop. The command line is parsed first, the logs are checked for readability, and
// only then is the destination looked at. Each path builds import options from the arguments and
// the saved settings, runs the import with a handler that answers its questions, and ends in a
// shared success or failure report. The handler also remembers whether --strict ended the run,
// which decides between exit status 2 and 1.
const std::string usage =
    std::string("usage: quilvo-cli import -o OUT.mdb [OPTIONS] LOG...\n"
                "Reads the log files LOG... (NCSA common or IIS W3C extended, also mixed) into a\n"
                "new log database OUT.mdb (the table WWW and its three indexes) exactly as the\n"
                "analyzer's import does. OUT.mdb is written beside itself as OUT.mdb.part and\n"
                "replaced only on success, keeping its permissions; a read-only OUT.mdb is refused.\n"
                "  -o, --output OUT.mdb       the database file to make, or a store: a server's\n"
                "                             table WWW (made where missing) gains the rows,\n"
                "                             all of them or, after a failure or an interrupt,\n"
                "                             none\n"
                "  --utc-offset +HHMM|-HHMM   the zone the access times are moved into\n"
                "                             (default: the system's standard offset)\n"
                "  --line-ends crlf|lf|cr     how the lines of the logs end\n"
                "  --exclude none|images|types:EXT,EXT|non-home\n"
                "                             requests left out: none, image files, the listed\n"
                "                             extensions (types: alone leaves out nothing),\n"
                "                             or every request but home pages\n"
                "  --home-ext EXT,EXT         the home-page extensions of --exclude non-home\n"
                "  --append                   add to the store OUT (made where missing) only what\n"
                "                             its ledger has not taken yet: nothing of a log\n"
                "                             read before and unchanged, the new lines of one\n"
                "                             that has grown (a last line without its line end\n"
                "                             waits for the next run), all of one that is new,\n"
                "                             rotated, truncated or rewritten; a gzip log is\n"
                "                             read uncompressed and known as the log it holds.\n"
                "                             The rows and the ledger go in together or not at\n"
                "                             all, so a run may be repeated or killed at will\n"
                "  --follow                   with --append: take the new lines of the logs every\n"
                "                             2 seconds until interrupted (Ctrl-C), which ends\n"
                "                             after the batch under way\n"
                "  --strict                   a malformed line or a file that cannot be read\n"
                "                             fails the import (exit status 2) instead of being\n"
                "                             reported and skipped\n"
                "  --help                     show this text\n"
                "--line-ends, --exclude and --home-ext default to the analyzer's settings.\n"
                "Malformed lines are reported on stderr as FILE:LINE: reason (LINE counts every\n"
                "line of the file from 1, blank ones included).\n") +
    kStoreUsage + "Exit status: 0 success, 1 failure, 2 bad usage or an input rejected by --strict.\n";

constexpr int kFailure = 1;
// Also the status of an import that --strict rejected, not just of bad arguments.
constexpr int kUsage = 2;

int Fail(const QString &message, int status)
{
    PrintError(QStringLiteral("quilvo-cli import: ") + message);
    return status;
}

// An empty optional means the option was not given, and MakeOptions then falls back to the
// settings or the system. This differs from an option given with an empty list, so the optionals
// must not be replaced by plain strings.
struct ImportArguments {
    QString output;
    QString passwordFile;
    QStringList logs;
    std::optional<QString> utcOffset;
    std::optional<LineEnding> lineEnding;
    std::optional<ExclusionMode> exclusion;
    std::optional<QString> types;
    std::optional<QString> homeExtensions;
    bool strict = false;
    bool append = false;
    bool follow = false;
};

// An extension list as the settings hold it: items joined by commas, a
// leading "." of an item dropped (the list adds its own). Empty when no item
// is left.
QString ExtensionList(const QString &text)
{
    QStringList items;
    // Only one leading dot is dropped, and items left empty vanish: ".gif,,jpg,." becomes
    // "gif,jpg".
    for (QString item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (item.startsWith(QLatin1Char('.')))
            item.remove(0, 1);
        if (!item.isEmpty())
            items.append(item);
    }
    return items.join(QLatin1Char(','));
}

// Takes one option with its value into arguments; returns an error text, empty when fine.
QString TakeOption(ImportArguments &arguments, const QString &name, const QString &value)
{
    if (name == QLatin1String("-o") || name == QLatin1String("--output")) {
        arguments.output = value;
    } else if (name == QLatin1String("--utc-offset")) {
        // Hours run from 00 to 23 and minutes from 00 to 59, and the sign is required: +0930
        // passes, while 0930, +2400 and +0960 are refused.
        static const QRegularExpression offset(QStringLiteral("^[+-]([01][0-9]|2[0-3])[0-5][0-9]$"));
        if (!offset.match(value).hasMatch())
            return QStringLiteral("--utc-offset wants +HHMM or -HHMM, not '%1'").arg(value);
        arguments.utcOffset = value;
    } else if (name == QLatin1String("--line-ends")) {
        // The position in this list is cast straight to LineEnding, so the order here must stay
        // that of the enumerators.
        const QStringList modes{QStringLiteral("crlf"), QStringLiteral("lf"), QStringLiteral("cr")};
        const qsizetype mode = modes.indexOf(value);
        if (mode < 0)
            return QStringLiteral("--line-ends wants crlf, lf or cr, not '%1'").arg(value);
        arguments.lineEnding = static_cast<LineEnding>(mode);
    } else if (name == QLatin1String("--exclude")) {
        if (value == QLatin1String("none")) {
            arguments.exclusion = ExclusionMode::None;
        } else if (value == QLatin1String("images")) {
            arguments.exclusion = ExclusionMode::Images;
        } else if (value == QLatin1String("non-home")) {
            arguments.exclusion = ExclusionMode::HomePages;
        } else if (value.startsWith(QLatin1String("types:"))) {
            // An empty list is a state the settings can hold too: Types that excludes nothing.
            arguments.types = ExtensionList(value.mid(6));
            // The mode and its list are set together, so types:.zip,lzh gives the mode Types with
            // "zip,lzh" in place of the list from the settings.
            arguments.exclusion = ExclusionMode::Types;
        } else {
            return QStringLiteral("--exclude wants none, images, types:EXT,EXT or non-home, not '%1'").arg(value);
        }
    } else if (name == QLatin1String("--password-file")) {
        arguments.passwordFile = value;
    } else if (name == QLatin1String("--home-ext")) {
        arguments.homeExtensions = ExtensionList(value);
        // Unlike types:, a list with nothing left in it is an error here, so "--home-ext ." is
        // refused.
        if (arguments.homeExtensions->isEmpty())
            return QStringLiteral("--home-ext wants EXT,EXT, not '%1'").arg(value);
    } else {
        return QStringLiteral("unknown option '%1'").arg(name);
    }
    return {};
}

// The arguments, or nullopt with the exit status in status (0 after --help).
std::optional<ImportArguments> ParseArguments(const QStringList &args, int &status)
{
    ImportArguments arguments;
    // The options that need a value. A new one must be added both here and in TakeOption: a name
    // missing here is refused before TakeOption sees it.
    const QStringList valued{QStringLiteral("-o"),
                             QStringLiteral("--output"),
                             QStringLiteral("--utc-offset"),
                             QStringLiteral("--line-ends"),
                             QStringLiteral("--exclude"),
                             QStringLiteral("--home-ext"),
                             QStringLiteral("--password-file")};
    // Set ahead of the loop so that the error returns below need only nullopt. It keeps this value
    // on success too, so the caller may read it only when no arguments come back.
    status = kUsage;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(usage.c_str(), stdout);
            status = 0;
            return std::nullopt;
        }
        if (arg == QLatin1String("--strict")) {
            arguments.strict = true;
            continue;
        }
        if (arg == QLatin1String("--append")) {
            arguments.append = true;
            continue;
        }
        if (arg == QLatin1String("--follow")) {
            arguments.follow = true;
            continue;
        }
        // Whatever follows is a log name, even with a leading dash, and options are no longer
        // recognised.
        if (arg == QLatin1String("--")) {
            arguments.logs += args.mid(i + 1);
            break;
        }
        // A lone "-" counts as a log name too, not as an option.
        if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            arguments.logs.append(arg);
            continue;
        }
        // Split at the first equals sign only, so --output=a=b.mdb names the file a=b.mdb. Log
        // names holding an equals sign have already been taken above.
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? arg : arg.left(equals);
        if (!valued.contains(name)) {
            Fail(QStringLiteral("unknown option '%1'\n%2").arg(arg, QString::fromStdString(usage)), kUsage);
            return std::nullopt;
        }
        if (equals < 0 && i + 1 == args.size()) {
            Fail(QStringLiteral("%1 wants a value").arg(name), kUsage);
            return std::nullopt;
        }
        // The next argument is the value whatever it looks like, which lets "--utc-offset -0500"
        // work although the value starts with a dash. The increment keeps the loop from reading it
        // again as an option.
        const QString error = TakeOption(arguments, name, equals < 0 ? args[++i] : arg.mid(equals + 1));
        if (!error.isEmpty()) {
            Fail(error, kUsage);
            return std::nullopt;
        }
    }
    if (arguments.output.isEmpty()) {
        Fail(QStringLiteral("no output file: give -o OUT.mdb\n%1").arg(QString::fromStdString(usage)), kUsage);
        return std::nullopt;
    }
    if (arguments.logs.isEmpty()) {
        Fail(QStringLiteral("no log file given\n%1").arg(QString::fromStdString(usage)), kUsage);
        return std::nullopt;
    }
    // Tested after the loop, so --follow may stand before --append on the command line.
    if (arguments.follow && !arguments.append) {
        Fail(QStringLiteral("--follow goes with --append"), kUsage);
        return std::nullopt;
    }
    return arguments;
}

// The import's options: what the command line gives, the rest from the
// analyzer's settings and the system's time zone.
ImportOptions MakeOptions(const ImportArguments &arguments, const QString &databasePath)
{
    // Read anew at each call, so a following run picks up changed settings with its next batch.
    const SettingsStore store(kAnalyzerApplication);
    const AnalyzerSettings settings =
        AnalyzerSettings::Load(store, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    ImportOptions options;
    options.databasePath = databasePath;
    options.utcOffsetText = arguments.utcOffset.value_or(SetUtcOffset());
    options.lineEnding = arguments.lineEnding.value_or(LineEndingFromSetting(settings.lineFeedTp));
    // Mode and lists fall back separately: with --exclude images, the two extension lists still
    // come from the settings unless they were given.
    const int flg = arguments.exclusion ? static_cast<int>(*arguments.exclusion) : settings.flg;
    options.exclusions = NotExtList::GetNotExtList(flg, arguments.types.value_or(settings.typ),
                                                   arguments.homeExtensions.value_or(settings.hpc), NotExtList());
    return options;
}

// Answers the import's questions without asking anyone: lines and files it
// cannot read are reported and skipped (or, strict, end the import); any
// other failure ends it. An interrupt cancels after the next stored row.
class CliImportHandler final : public ImportHandler {
public:
    // following: an interrupt waits for the end of the batch, which the caller ends then.
    explicit CliImportHandler(bool strict, bool following = false) : m_strict(strict), m_following(following) {}

    bool rejected = false; // a --strict rejection ended the import
    qint64 skippedLines = 0;
    int skippedFiles = 0;

    ProgressReply report(int, int, const QString &, qint64, qint64, qint64) override
    {
        // While following, an interrupt does not cancel here. The batch runs to its end and the
        // loop in Append then stops.
        return Interrupted() && !m_following ? ProgressReply::CancelRequested : ProgressReply::Continue;
    }

    // Nobody is there to ask, so a cancel requested by report is confirmed at once.
    bool confirmCancel() override { return true; }

    FileCheckResult notNcsa(const QString &path, LogFileKind kind) override
    {
        const QString what =
            kind == LogFileKind::IisStandard ? QStringLiteral("an IIS standard (comma-separated) log, not an NCSA log")
            : kind == LogFileKind::W3cMissingFields
                ? QStringLiteral("a W3C extended log whose #Fields lack time or cs-uri-stem, or date with no #Date")
                : QStringLiteral("not an NCSA log (nor a W3C extended log)");
        PrintError(QStringLiteral("%1: %2%3").arg(path, what, m_strict ? QString() : QStringLiteral(", skipped")));
        // Counted under --strict as well, but the count is printed only by Imported, which a
        // rejected run does not reach.
        ++skippedFiles;
        return reject() ? FileCheckResult::Abort : FileCheckResult::Skip;
    }

    ErrorAction failed(const ImportFailure &failure) override
    {
        // A server's request ended by the interrupt: NotImported says so.
        if (Interrupted() && !m_following)
            return ErrorAction::Abort;
        // Tells the user the place of the failure. The test for line number 0 further down relies
        // on this to avoid printing the same failure twice.
        if (failure.lineNumber > 0) {
            // A line that cannot be read is its own cause; a row that cannot be stored names the file's.
            const QString text = failure.step == ImportStep::ParseLine
                                     ? failure.description
                                     : CliErrorText(failure.description, failure.number);
            PrintError(QStringLiteral("%1:%2: %3").arg(failure.path).arg(failure.lineNumber).arg(text));
        }
        // The one kind of failure that --strict changes: counted and ignored by default, an end to
        // the import when strict.
        if (failure.step == ImportStep::ParseLine) {
            ++skippedLines;
            return reject() ? ErrorAction::Abort : ErrorAction::Ignore;
        }
        // An empty log is reported but neither counted as skipped nor rejected by --strict, as
        // rotation often leaves one behind.
        if (failure.step == ImportStep::CheckFile && failure.number == kInputPastEndOfFile) {
            PrintError(QStringLiteral("%1: empty file").arg(failure.path));
            return ErrorAction::Ignore;
        }
        if (failure.lineNumber == 0)
            PrintError(QStringLiteral("quilvo-cli import: ") + CliErrorText(failure.description, failure.number));
        return ErrorAction::Abort;
    }

private:
    bool reject()
    {
        // Once set, the flag stays set, so NotImported can still tell a rejection from another
        // failure after the driver has returned.
        rejected = rejected || m_strict;
        return m_strict;
    }

    bool m_strict;
    bool m_following;
};

// Empty when every log can be read, else the message for the first that cannot.
QString UnreadableLog(const QStringList &logs)
{
    // Existence and directory are tested before readability because a missing file is not readable
    // either and a directory may well be, so each gets its own message. A following run makes this
    // check once, before its first batch; later trouble with a log goes through the handler.
    for (const QString &log : logs) {
        const QFileInfo info(log);
        if (!info.exists())
            return QStringLiteral("%1: no such file").arg(log);
        if (info.isDir())
            return QStringLiteral("%1: is a directory").arg(log);
        if (!info.isReadable())
            return QStringLiteral("%1: cannot read the file").arg(log);
    }
    return {};
}

// The end of a successful import: what was skipped, the period and count of the store.
int Imported(const CliImportHandler &handler, qint64 totalRecords, const std::optional<LogPeriod> &period)
{
    if (handler.skippedLines > 0 || handler.skippedFiles > 0)
        PrintError(QStringLiteral("quilvo-cli import: skipped %1 malformed line(s) and %2 file(s)")
                       .arg(handler.skippedLines)
                       .arg(handler.skippedFiles));
    std::printf("%s\n", EndOfLoadText(totalRecords, period).toLocal8Bit().constData());
    return 0;
}

// A failed, interrupted or rejected import; unchanged: what it left as it was.
int NotImported(const CliImportHandler &handler, const QString &unchanged)
{
    // Tested before the interrupt, so a run that was rejected and also interrupted reports the
    // rejection and gives status 2.
    if (handler.rejected)
        return Fail(QStringLiteral("rejected (--strict); %1").arg(unchanged), kUsage);
    return Fail(QStringLiteral("%1; %2").arg(Interrupted() ? QStringLiteral("interrupted") : QStringLiteral("failed"),
                                             unchanged),
                kFailure);
}

// Into a server's table: its rows are added only when the whole import completes.
int ImportIntoServer(const ImportArguments &arguments, const StoreLocation &location)
{
    // Declared first so that it is destroyed last: the target comes from the store, and the driver
    // works on the target and the handler.
    const std::unique_ptr<LogStore> store = OpenInterruptibleStore(location);
    const std::unique_ptr<ImportTarget> target = store->importTarget();
    CliImportHandler handler(arguments.strict);
    // No database path is needed, as the driver is given the target to write to.
    ImportOptions options = MakeOptions(arguments, QString());
    // A cancelled import must leave no rows behind, or the message below that nothing was added
    // would be untrue.
    options.keepCancelledRows = false;
    ImportDriver driver(std::move(options), *target, handler);
    const ImportResult result = driver.GetLogText(arguments.logs);
    if (result.outcome != ImportOutcome::Completed)
        return NotImported(handler, QStringLiteral("nothing added to %1").arg(LocationText(location)));
    // The rows are the table's now, interrupted or not: what is said of them is asked regardless.
    store->setCancelCheck({});
    // The table may have held rows before: its whole count goes with its whole period.
    return Imported(handler, store->countRecords({}), result.period);
}

int ImportIntoFile(const ImportArguments &arguments)
{
    const QFileInfo output(arguments.output);
    if (output.isDir())
        return Fail(QStringLiteral("%1: is a directory").arg(arguments.output), kFailure);
    for (const QString &log : arguments.logs) {
        // Canonical paths resolve links and relative names, so a log reached by another path is
        // still recognised. The output must exist for the comparison, because a missing file has
        // an empty canonical path. Without this test the commit could replace a log with the
        // database.
        if (output.exists() && QFileInfo(log).canonicalFilePath() == output.canonicalFilePath())
            return Fail(QStringLiteral("%1 is also a log to read").arg(arguments.output), kUsage);
    }
    QString error;
    // The order is reserve, import into the temporary path, then commit. Every return before the
    // commit leaves the requested output unreplaced.
    TemporaryOutput temporary(arguments.output);
    if (!temporary.reserve(error))
        return Fail(error, kFailure);

    CliImportHandler handler(arguments.strict);
    ImportDriver driver(MakeOptions(arguments, temporary.path()), handler);
    const ImportResult result = driver.GetLogText(arguments.logs);
    if (result.outcome != ImportOutcome::Completed)
        return NotImported(handler, QStringLiteral("%1 not written").arg(arguments.output));
    if (!temporary.commit(error))
        return Fail(error, kFailure);
    // The driver's own total is enough here because the database started out empty, whereas a
    // table that may have held rows has to be counted.
    return Imported(handler, result.totalRecords, result.period);
}

// What became of one log of an appending run, in the command's words.
QString AppendedText(const AppendedLog &log)
{
    const QString lines = QStringLiteral("%1 new line(s)").arg(log.newLines);
    // The bytes taken at the last reading, or 0 for a log the ledger does not know; only the text
    // for a shrunken log uses it.
    const qint64 before = log.plan.known ? log.plan.known->bytesTaken : 0;
    switch (log.plan.decision) {
    case LogDecision::Unchanged:
        // Compared by absolute path, so a log given by a relative name is not judged by that short
        // form.
        return log.plan.knownByAnotherName(QFileInfo(log.path).absoluteFilePath())
                   ? QStringLiteral("%1: skipped, already read as %2").arg(log.path, log.plan.known->log)
                   : QStringLiteral("%1: skipped, already read and unchanged").arg(log.path);
    case LogDecision::Grown:
        // The file has grown, but by no complete line. Without this case the message would read "0
        // new line(s)" and not say why.
        if (log.newLines == 0)
            return QStringLiteral("%1: no new complete line (a last line without its line end waits for the next run)")
                .arg(log.path);
        return log.plan.knownByAnotherName(QFileInfo(log.path).absoluteFilePath())
                   ? QStringLiteral("%1: %2 after the lines read as %3").arg(log.path, lines, log.plan.known->log)
                   : QStringLiteral("%1: %2").arg(log.path, lines);
    case LogDecision::First:
        return QStringLiteral("%1: %2 (a log not read before)").arg(log.path, lines);
    case LogDecision::Rotated:
        return QStringLiteral("%1: %2, read anew: its first lines differ from those read before (rotated or "
                              "replaced)")
            .arg(log.path, lines);
    case LogDecision::Shrank:
        return QStringLiteral("%1: %2, read anew: it is shorter than the %3 byte(s) read before (truncated)")
            .arg(log.path, lines)
            .arg(before);
    case LogDecision::Rewritten:
        return QStringLiteral("%1: %2, read anew: the last line read before is no longer where it was (rewritten)")
            .arg(log.path, lines);
    }
    // Each case above returns, so this serves only a value that matches none of them.
    return {};
}

// A database file to append to, made empty (with its indexes) where there is none yet.
bool MakeAppendFile(const QString &path, QString &error)
{
    // Whatever exists is left alone, and its content is not examined here.
    if (QFileInfo::exists(path))
        return true;
    TemporaryOutput temporary(path);
    if (!temporary.reserve(error))
        return false;
    // The table has to exist before its indexes. Both are made in the temporary file, so a failure
    // between the two steps does not leave a database without indexes under the final name.
    MakeLogMdb(temporary.path());
    MakeLogIndex(temporary.path());
    return temporary.commit(error);
}

// One appending run over store; quiet leaves out the logs that gave nothing (a follow's later batches).
int AppendOnce(const ImportArguments &arguments, LogStore &store, bool following, bool quiet)
{
    // Target, handler and options are new for each run, so the skipped counts cover one batch,
    // while the store is the caller's and stays open between batches.
    const std::unique_ptr<AppendTarget> target = store.appendTarget();
    CliImportHandler handler(arguments.strict, following);
    AppendImport append(*target, MakeOptions(arguments, QString()), handler);
    const AppendResult result = append.run(arguments.logs);
    if (result.import.outcome != ImportOutcome::Completed)
        return NotImported(handler, QStringLiteral("nothing added to %1").arg(store.location()));
    for (const AppendedLog &log : result.logs) {
        if (!quiet || log.newLines > 0)
            std::printf("%s\n", AppendedText(log).toLocal8Bit().constData());
    }
    // Standard output is usually block buffered when it goes to a pipe or a file, and a following
    // run could otherwise hold back these lines for many batches.
    std::fflush(stdout);
    // A later batch that stored nothing ends without the closing line, or a follow would print one
    // every 2 seconds. Malformed lines in it have already been reported one by one by the handler.
    if (quiet && result.import.totalRecords == 0)
        return 0;
    // The run is complete by now, so a late interrupt must not break off the count and make a
    // successful import look failed.
    store.setCancelCheck({});
    return Imported(handler, store.countRecords({}), result.import.period);
}

int Append(const ImportArguments &arguments, const StoreLocation &location)
{
    // Only a file has to be made ready here; for any other location FileOf gives null and the
    // store is opened directly.
    if (const FileLocation *file = FileOf(location)) {
        QString error;
        if (!MakeAppendFile(file->path, error))
            return Fail(error, kFailure);
    }
    // The temporary store lives until the end of the full expression, so it outlasts the call that
    // uses it.
    if (!arguments.follow)
        return AppendOnce(arguments, *OpenInterruptibleStore(location), false, false);
    // Following, an interrupt is answered between batches, never inside one.
    const std::unique_ptr<LogStore> store = OpenLogStore(location);
    // The first batch reports on every log, the later ones only on logs that gave new lines.
    for (bool first = true;; first = false) {
        // Any failure ends the follow with that batch's status, including 2 for a line rejected by
        // --strict.
        if (const int status = AppendOnce(arguments, *store, true, !first); status != 0)
            return status;
        // Twenty naps of 100 ms make the 2 seconds between batches, cut up so that an interrupt is
        // noticed within about a tenth of a second.
        for (int tenth = 0; tenth < 20 && !Interrupted(); ++tenth)
            QThread::msleep(100);
        // An interrupt is the normal way to end a follow, so the status is 0. One that came during
        // the batch skips the wait above and ends here.
        if (Interrupted())
            return 0;
    }
}

int Import(const ImportArguments &arguments)
{
    // Done before the destination is touched, so a mistyped log name creates no database and opens
    // no connection.
    if (const QString error = UnreadableLog(arguments.logs); !error.isEmpty())
        return Fail(error, kFailure);
    try {
        QString error;
        const std::optional<StoreLocation> location = StoreArgument(arguments.output, arguments.passwordFile, error);
        if (!location)
            return Fail(error, kUsage);
        // Tested before the kind of location, since appending handles both files and servers
        // itself.
        if (arguments.append)
            return Append(arguments, *location);
        if (FileOf(*location))
            return ImportIntoFile(arguments);
        return ImportIntoServer(arguments, *location);
    } catch (const StepError &failure) {
        return Fail(StepFailureText(failure), kFailure);
    }
}

} // namespace

int runImport(const QStringList &args)
{
    int status = 0;
    const std::optional<ImportArguments> arguments = ParseArguments(args, status);
    // The status is meaningful only here: 0 after --help, 2 after a bad argument.
    if (!arguments)
        return status;
    // Installed only once the arguments are accepted, and before any store is opened, so that the
    // polls of Interrupted further on have something to see.
    InstallInterruptHandlers();
    return Import(*arguments);
}

} // namespace quilvo::cli
