// quilvo-cli merge: saved log databases into one, as the analyzer's database
// open command merges several files (GetLogMdb), for scripted merges; and
// files into a server's table, or a server's rows into a file, through the stores.
#include "analyzer/logdb/AppendTarget.h"
#include "analyzer/logdb/DatabaseMerge.h"
#include "analyzer/logdb/FileImportTarget.h"
#include "analyzer/logdb/FileLedger.h"
#include "analyzer/logdb/LedgerMerge.h"
#include "analyzer/logdb/MdbFile.h"
#include "analyzer/logdb/RowSink.h"
#include "analyzer/store/LogStore.h"
#include "analyzer/store/StoreRowCopy.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/StoreArgument.h"
#include "common/ErrorReport.h"
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quilvo::cli {

namespace {

// Safe to build during static initialization because kStoreUsage is a pointer to a string literal,
// set at compile time. A std::string defined in another source file might not have been
// constructed yet when this line runs.
const std::string usage = std::string("usage: quilvo-cli merge -o OUT.mdb [--strict] DB.mdb...\n"
                                      "Merges the log databases DB.mdb... (files saved by the analyzer or made by\n"
                                      "quilvo-cli import) into a new log database OUT.mdb exactly as the analyzer's\n"
                                      "database open command does: the rows of every file in order, duplicates kept,\n"
                                      "the three indexes built at the end. One DB.mdb is copied to OUT.mdb after the\n"
                                      "same check. OUT.mdb is written beside itself as OUT.mdb.part and replaced\n"
                                      "only on success, keeping its permissions; a read-only OUT.mdb is refused.\n"
                                      "OUT.mdb and DB.mdb may also be stores: the rows of the files (and servers)\n"
                                      "DB.mdb... in their stored order are added to the server's table WWW (made\n"
                                      "where missing) all at once, or none after a failure or an interrupt; or a\n"
                                      "server's rows make the file OUT.mdb, indexed as an import makes it. The\n"
                                      "inputs' ledgers (what import --append has read) come along with their rows.\n"
                                      "  -o, --output OUT.mdb   the database file to make, or a store\n"
                                      "  --strict               a file that is not a log database of this analyzer\n"
                                      "                         (or cannot be read) fails the merge (exit status 2)\n"
                                      "                         instead of being reported and skipped\n"
                                      "  --help                 show this text\n") +
                          kStoreUsage +
                          "Exit status: 0 success, 1 failure, 2 bad usage or an input rejected by --strict.\n";

constexpr int kFailure = 1;
// Also the status when --strict ends a merge of several inputs, so a script that sees 2 can't
// assume that the command line itself was wrong.
constexpr int kUsage = 2;

// Hands status back unchanged so that a caller can report and leave in a single return statement.
// The status has to be chosen by the caller, since the message alone doesn't decide between 1 and
// 2.
int Fail(const QString &message, int status)
{
    PrintError(QStringLiteral("quilvo-cli merge: ") + message);
    return status;
}

// output and files hold the texts as typed. Whether each one names a file or a server is settled
// later, in Merge. The order of files is the order in which their rows reach the output.
struct MergeArguments {
    QString output;
    QString passwordFile;
    QStringList files;
    bool strict = false;
};

// The arguments, or nullopt with the exit status in status (0 after --help).
std::optional<MergeArguments> ParseArguments(const QStringList &args, int &status)
{
    MergeArguments arguments;
    // Set before the loop so that each error return below carries 2 without repeating it; only
    // --help replaces it with 0. It stays 2 after a successful parse too, so the caller must look
    // at the optional and not at status.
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
        } else if (arg == QLatin1String("--")) {
            // Takes the rest of the line as inputs, even names that begin with a dash. An -o
            // placed after "--" would therefore be read as a file name.
            arguments.files += args.mid(i + 1);
            break;
        } else if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            // Guards the ++i below, which would otherwise index past the end of args. The next
            // argument is taken as the value whatever it looks like, so "-o --strict" names an
            // output called --strict.
            if (i + 1 == args.size()) {
                Fail(QStringLiteral("%1 wants a value").arg(arg), kUsage);
                return std::nullopt;
            }
            arguments.output = args[++i];
        } else if (arg.startsWith(QLatin1String("--output="))) {
            // "--output=" is 9 characters long, so "--output=all.mdb" leaves "all.mdb". With
            // nothing after the equals sign the output stays empty and is refused after the loop.
            arguments.output = arg.mid(9);
        } else if (arg == QLatin1String("--password-file")) {
            if (i + 1 == args.size()) {
                Fail(QStringLiteral("%1 wants a value").arg(arg), kUsage);
                return std::nullopt;
            }
            arguments.passwordFile = args[++i];
        } else if (arg.startsWith(QLatin1String("--password-file="))) {
            // "--password-file=" is 16 characters long; what follows is kept as the path.
            arguments.passwordFile = arg.mid(16);
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            Fail(QStringLiteral("unknown option '%1'\n%2").arg(arg, QString::fromStdString(usage)), kUsage);
            return std::nullopt;
        } else {
            // A lone "-" also ends up here, because the option test above wants more than one
            // character. It is treated as an ordinary file name.
            arguments.files.append(arg);
        }
    }
    // Checked after the loop because -o may stand before or after the inputs. When an option is
    // repeated, its last value is the one tested and used.
    if (arguments.output.isEmpty()) {
        Fail(QStringLiteral("no output file: give -o OUT.mdb\n%1").arg(QString::fromStdString(usage)), kUsage);
        return std::nullopt;
    }
    if (arguments.files.isEmpty()) {
        Fail(QStringLiteral("no database file given\n%1").arg(QString::fromStdString(usage)), kUsage);
        return std::nullopt;
    }
    return arguments;
}

// The refusal on stderr: the title, then the text's lines.
void PrintRefusal(const QString &path, MdbKind kind, const QString &outcome)
{
    QString text = MdbRefusalText(path, kind);
    // The refusal text can hold CR LF line ends; they are reduced to LF before the text goes to
    // stderr.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The three texts are passed to a single arg call, which replaces them in one pass. With
    // chained calls, a "%2" inside a file path would be taken for a placeholder.
    PrintError(QStringLiteral("%1: %2 (%3)").arg(MdbRefusalTitle(kind), text, outcome));
}

// A failed step's report on stderr: the cause, then the technical text.
void PrintFailure(const QString &path, const QString &description, int number)
{
    PrintError(QStringLiteral("%1: %2").arg(path, CliErrorText(description, number)));
}

// Answers the merge's questions without asking anyone: refused and unreadable
// files are reported and skipped (or, strict, end the merge); any other
// failure ends it. An interrupt cancels after the file being merged.
class CliMergeHandler final : public MergeHandler {
public:
    // The handler lives for one GetLogMdb call. Its public fields are filled by the callbacks
    // during that call and read by MergeMany afterwards.
    explicit CliMergeHandler(bool strict) : m_strict(strict) {}

    // Needed because a strict rejection and an interrupt can both end as MergeOutcome::Cancelled,
    // yet they exit with 2 and 1.
    bool rejected = false; // a --strict rejection ended the merge
    int skippedFiles = 0;

    bool report(int, int, const QString &, bool) override { return Interrupted(); }
    // There is nobody to ask, so a cancel request raised by report is confirmed at once.
    bool confirmCancel() override { return true; }

    bool refused(const QString &path, MdbKind kind) override
    {
        PrintRefusal(path, kind, m_strict ? QStringLiteral("stopped") : QStringLiteral("skipped"));
        // The result says whether to stop: true under --strict, otherwise false, and the merge
        // goes on with the next file.
        return reject();
    }

    ErrorAction failed(const MergeFailure &failure) override
    {
        PrintFailure(failure.path, failure.description, failure.number);
        // A failure while checking a file concerns that input alone, so it is handled like a
        // refused file. Failures of other steps abort the merge even without --strict.
        if (failure.step == MergeStep::CheckFile)
            return reject() ? ErrorAction::Abort : ErrorAction::Ignore;
        return ErrorAction::Abort;
    }

private:
    bool reject()
    {
        // The file that ends a strict merge is counted as well. That doesn't show in any message,
        // since the count is read only when the merge completed.
        ++skippedFiles;
        rejected = rejected || m_strict;
        return m_strict;
    }

    bool m_strict;
};

// One file: checked as the analyzer checks a single file, then copied as one snapshot.
int CopyOne(const QString &file, const QString &temporary)
{
    try {
        // The type is tested before the copy starts, so a refused file puts nothing at the
        // temporary path. Both calls may throw StepError, and the one handler below reports either
        // with the input's name.
        const MdbKind kind = chkMdbType(file);
        if (kind != MdbKind::AnalyzerFile) {
            PrintRefusal(file, kind, QStringLiteral("not written"));
            return kFailure;
        }
        CopyLogDatabase(file, temporary);
    } catch (const StepError &error) {
        PrintFailure(file, error.description(), error.number());
        return kFailure;
    }
    return 0;
}

int MergeMany(const MergeArguments &arguments, const QString &temporary)
{
    // GetLogMdb writes to the temporary path only. The output's own name appears in the messages
    // here, but the file itself is replaced later by Merge, and only if this returns 0.
    CliMergeHandler handler(arguments.strict);
    const MergeResult result = GetLogMdb(arguments.files, temporary, handler);
    switch (result.outcome) {
    case MergeOutcome::Completed:
        // Skipped files are mentioned on stderr but don't change the exit status. With three
        // inputs of which one is refused, the line reads "merged 2 file(s), skipped 1" and the
        // status is 0.
        if (handler.skippedFiles > 0)
            PrintError(QStringLiteral("quilvo-cli merge: merged %1 file(s), skipped %2")
                           .arg(result.merged)
                           .arg(handler.skippedFiles));
        return 0;
    case MergeOutcome::NothingMerged:
        return Fail(QStringLiteral("no file could be merged; %1 not written").arg(arguments.output), kFailure);
    case MergeOutcome::Cancelled:
        // rejected is tested first, as the outcome alone can't tell a strict rejection from an
        // interrupt.
        if (handler.rejected)
            return Fail(QStringLiteral("rejected (--strict); %1 not written").arg(arguments.output), kUsage);
        return Fail(QStringLiteral("interrupted; %1 not written").arg(arguments.output), kFailure);
    case MergeOutcome::Aborted:
        return Fail(QStringLiteral("failed; %1 not written").arg(arguments.output), kFailure);
    }
    // Every outcome named in the switch has returned by now. This covers a value outside those
    // cases, so that the function still returns a failure.
    return kFailure;
}

// The stores of the inputs, in order, files checked as the analyzer checks
// them: a refused one skipped (nullptr) or, strict, ending the merge
// (nullopt with the exit status in status).
std::optional<std::vector<std::unique_ptr<LogStore>>> OpenInputs(const MergeArguments &arguments,
                                                                 const std::vector<StoreLocation> &inputs,
                                                                 const QString &unchanged, int &status)
{
    // Keeps one slot per input, in the given order, with nullptr for a skipped file. CopyStores
    // relies on this to work out the number of skipped inputs from the size of the vector.
    std::vector<std::unique_ptr<LogStore>> stores;
    for (const StoreLocation &input : inputs) {
        // Only files go through the type check; a server's location goes straight to being opened.
        if (const FileLocation *file = FileOf(input)) {
            const MdbKind kind = chkMdbType(file->path);
            if (kind != MdbKind::AnalyzerFile) {
                PrintRefusal(file->path, kind,
                             arguments.strict ? QStringLiteral("stopped") : QStringLiteral("skipped"));
                if (arguments.strict) {
                    status = Fail(QStringLiteral("rejected (--strict); %1").arg(unchanged), kUsage);
                    return std::nullopt;
                }
                stores.push_back(nullptr);
                continue;
            }
        }
        // All the inputs are opened before the caller creates its target, so an input that can't
        // be opened ends the command before a row has been copied.
        stores.push_back(OpenInterruptibleStore(input));
    }
    return stores;
}

// Whether any of the stores keeps a ledger (skipped stores are null).
bool AnyLedger(const std::vector<std::unique_ptr<LogStore>> &stores)
{
    // The null test must come first, as skipped inputs have no store to ask. The search stops at
    // the first ledger that isn't empty. Its answer only helps to choose the target; CopyStores
    // reads the ledgers again beside the rows.
    return std::any_of(stores.begin(), stores.end(),
                       [](const std::unique_ptr<LogStore> &store) { return store && !store->ledger().empty(); });
}

// Through the stores: the inputs' rows appended to target in order, which
// makes them the output's when every input was read. Each input's ledger is
// read just before its rows, so that it tells what those rows hold, and the
// ledgers put together go to keepLedger before the target is finished.
// unchanged: what a failure leaves as it was.
int CopyStores(const std::vector<std::unique_ptr<LogStore>> &stores, ImportTarget &target, const QString &unchanged,
               const std::function<void(const Ledger &)> &keepLedger)
{
    int merged = 0;
    bool stopped = false;
    Ledger ledger;
    try {
        // The order is create, open, rows, keepLedger, finish. Each way out before finish goes
        // through abandon, which is what lets the callers say that the output is unchanged.
        target.create();
        {
            // The extra block destroys the sink before abandon or finish is called on the target.
            // Moving the sink out of it would leave it open across those calls.
            const std::unique_ptr<RowSink> sink = target.open();
            for (const std::unique_ptr<LogStore> &store : stores) {
                if (!store)
                    continue;
                // When an interrupt stops this store's rows, its entries are already in the
                // combined ledger. That does no harm, because keepLedger is not reached on that
                // path.
                for (const LedgerEntry &entry : store->ledger())
                    KeepNewer(ledger, entry);
                // The callback returns true to go on. A false result means that the copy was cut
                // short, so the rows still waiting in the sink are dropped and the remaining
                // inputs are not read.
                if (!AppendStoreRows(*store, *sink, [] { return !Interrupted(); })) {
                    sink->dropPending();
                    stopped = true;
                    break;
                }
                // Commits this input's rows to the sink, not the merge as a whole: a later input
                // that fails still leads to target.abandon().
                sink->commit();
                ++merged;
            }
        }
        // merged is 0 without an interrupt when every input was refused and skipped. Finishing the
        // target then would present an empty result as a successful merge.
        if (stopped || merged == 0) {
            target.abandon();
            return Fail(QStringLiteral("%1; %2")
                            .arg(stopped ? QStringLiteral("interrupted") : QStringLiteral("no file could be merged"),
                                 unchanged),
                        kFailure);
        }
        // Called before finish so that the ledger is handed over while the target can still be
        // abandoned. A StepError thrown by the callback is caught below and gives up the rows too.
        keepLedger(ledger);
        target.finish();
    } catch (const StepError &error) {
        // The sink is gone by now: its pending rows are given up with the target's.
        target.abandon();
        // The stores carry Interrupted as their cancel check, so an interrupt can surface as a
        // StepError from a running call. It is then reported as an interrupt and not as a failure
        // of the store.
        if (Interrupted())
            return Fail(QStringLiteral("interrupted; %1").arg(unchanged), kFailure);
        PrintFailure(target.location(), error.description(), error.number());
        return Fail(QStringLiteral("failed; %1").arg(unchanged), kFailure);
    }
    // Counts the null slots: 3 inputs with 1 refused give a size of 3 and merged 2, hence 1
    // skipped. This holds because an input that was opened but not completed has already led to a
    // return above.
    const qsizetype skipped = qsizetype(stores.size()) - merged;
    if (skipped > 0)
        PrintError(QStringLiteral("quilvo-cli merge: merged %1 file(s), skipped %2").arg(merged).arg(skipped));
    return 0;
}

// Into a server's table WWW, the inputs' ledgers into its ledger with the rows
// (a cluster keeps no ledger); its rows and period after.
int MergeIntoServer(const MergeArguments &arguments, const StoreLocation &output,
                    const std::vector<StoreLocation> &inputs)
{
    const QString unchanged = QStringLiteral("nothing added to %1").arg(LocationText(output));
    int status = 0;
    const auto stores = OpenInputs(arguments, inputs, unchanged, status);
    if (!stores)
        return status;
    const std::unique_ptr<LogStore> store = OpenInterruptibleStore(output);
    // Requires that output is not a file, which Merge has checked before calling; for a file
    // location std::get would throw.
    const ClickHouseEndpoint &endpoint = std::get<ClickHouseEndpoint>(output);
    std::unique_ptr<ImportTarget> target;
    // A second, non-owning pointer to the object held by target, set only when ledgers are to be
    // recorded. It must not be used after target is gone.
    AppendTarget *keeper = nullptr;
    try {
        // An append target is needed only to record ledger entries. Without ledgers, or on a
        // cluster, target stays null here and the plain import target is used below.
        if (AnyLedger(*stores)) {
            if (endpoint.cluster.isEmpty()) {
                std::unique_ptr<AppendTarget> append = store->appendTarget();
                // Taken before the move, which empties append. The object itself stays where it
                // is, so the pointer remains valid.
                keeper = append.get();
                target = std::move(append);
            } else {
                // Only the ledgers are left behind in this case; the rows are still merged into
                // the cluster.
                PrintError(QStringLiteral("quilvo-cli merge: the inputs' ledgers are not kept on the cluster %1 "
                                          "(appending to a cluster is not supported)")
                               .arg(endpoint.cluster));
            }
        }
    } catch (const StepError &error) {
        PrintError(CliErrorText(error.description(), error.number()));
        return Fail(QStringLiteral("%1; %2").arg(
                        Interrupted() ? QStringLiteral("interrupted") : QStringLiteral("failed"), unchanged),
                    kFailure);
    }
    if (!target)
        target = store->importTarget();
    // CopyStores calls this once, before finish, while keeper still points into the living target.
    // With a plain import target keeper is null and the ledger is ignored.
    status = CopyStores(*stores, *target, unchanged, [keeper](const Ledger &ledger) {
        if (keeper) {
            // The inputs' entries are first compared with the ledger the target already has, and
            // only those picked by NewerThan are recorded.
            for (const LedgerEntry &entry : NewerThan(keeper->ledger(), ledger))
                keeper->record(entry);
        }
    });
    if (status != 0)
        return status;
    // The rows are the table's now, interrupted or not: what is said of them is asked regardless.
    store->setCancelCheck({});
    // The empty conditions ask about the whole table, so the count includes rows that were there
    // before this merge.
    std::printf("%s\n", EndOfLoadText(store->countRecords({}), store->readPeriod({})).toLocal8Bit().constData());
    return 0;
}

// Into the new file at temporary, its ledger the inputs' ones.
int CopyStoresIntoFile(const MergeArguments &arguments, const std::vector<StoreLocation> &inputs,
                       const QString &temporary)
{
    const QString unchanged = QStringLiteral("%1 not written").arg(arguments.output);
    int status = 0;
    const auto stores = OpenInputs(arguments, inputs, unchanged, status);
    if (!stores)
        return status;
    FileImportTarget target(temporary);
    // The callback only sets the ledger aside. It is written once CopyStores has finished the
    // file.
    Ledger kept;
    status = CopyStores(*stores, target, unchanged, [&kept](const Ledger &ledger) { kept = ledger; });
    // Without any ledger entries the finished file is already complete, and no ledger is written
    // to it.
    if (status != 0 || kept.empty())
        return status;
    try {
        // The file is not the output's yet: the rows and the ledger become it together.
        WriteFileLedger(temporary, kept);
    } catch (const StepError &error) {
        // Names the output the user asked for and not the temporary path where the write failed.
        PrintFailure(arguments.output, error.description(), error.number());
        return Fail(QStringLiteral("failed; %1").arg(unchanged), kFailure);
    }
    return 0;
}

int Merge(const MergeArguments &arguments)
{
    QString error;
    // The one password file serves every server named on the command line, output and inputs
    // alike.
    const std::optional<StoreLocation> output = StoreArgument(arguments.output, arguments.passwordFile, error);
    if (!output)
        return Fail(error, kUsage);
    std::vector<StoreLocation> inputs;
    bool onlyFiles = FileOf(*output) != nullptr;
    for (const QString &file : arguments.files) {
        const std::optional<StoreLocation> input = StoreArgument(file, arguments.passwordFile, error);
        if (!input)
            return Fail(error, kUsage);
        // Existence is checked for all file inputs before the output is touched. A missing file
        // ends the command even without --strict, which governs files that are there but refused.
        if (FileOf(*input) && !QFileInfo::exists(file))
            return Fail(QStringLiteral("%1: no such file").arg(file), kFailure);
        onlyFiles = onlyFiles && FileOf(*input);
        inputs.push_back(*input);
    }
    // A server output leaves here, before a temporary file is reserved. From this point on the
    // output is a file, so onlyFiles now says whether all the inputs are files too.
    if (!FileOf(*output))
        return MergeIntoServer(arguments, *output, inputs);
    if (QFileInfo(arguments.output).isDir())
        return Fail(QStringLiteral("%1: is a directory").arg(arguments.output), kFailure);
    TemporaryOutput temporary(arguments.output);
    // Reserved before any rows are read, so an output that can't be written is reported without
    // first doing the work.
    if (!temporary.reserve(error))
        return Fail(error, kFailure);
    const int status = !onlyFiles                    ? CopyStoresIntoFile(arguments, inputs, temporary.path())
                       : arguments.files.size() == 1 ? CopyOne(arguments.files.first(), temporary.path())
                                                     : MergeMany(arguments, temporary.path());
    if (status != 0)
        return status;
    LoadedData loaded;
    try {
        // The totals are read from the temporary file before it replaces the output. If the new
        // file can't be read back, the old output is still in place.
        loaded = ReadLoadedData(temporary.path());
    } catch (const StepError &e) {
        return Fail(CliErrorText(e.description(), e.number()), kFailure);
    }
    // The step that puts the result in the output's place. The summary is printed after it, so the
    // line on stdout means that the file is there.
    if (!temporary.commit(error))
        return Fail(error, kFailure);
    std::printf("%s\n", EndOfLoadText(loaded.totalRecords, loaded.period).toLocal8Bit().constData());
    return 0;
}

} // namespace

int runMerge(const QStringList &args)
{
    int status = 0;
    const std::optional<MergeArguments> arguments = ParseArguments(args, status);
    if (!arguments)
        return status;
    // Installed after parsing and before the first store is opened, as the loops and the stores'
    // cancel checks all rely on Interrupted.
    InstallInterruptHandlers();
    try {
        // Catches the StepErrors that the steps below don't handle themselves, such as that of an
        // unreadable password file, and turns them into status 1.
        return Merge(*arguments);
    } catch (const StepError &error) {
        return Fail(StepFailureText(error), kFailure);
    }
}

} // namespace quilvo::cli
