// quilvo-cli tally: the four tallies of the analyzer over a store (a database file or a server),
// as RFC 4180 CSV in UTF-8 on stdout, the same texts as the tally windows.
#include "analyzer/logdb/CsvField.h"
#include "analyzer/store/LogStore.h"
#include "analyzer/tally/TallyError.h"
#include "analyzer/tally/TallyGrid.h"
#include "analyzer/tally/WeekdayHourTally.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/StoreArgument.h"
#include "cli/ViewOptions.h"
#include "common/ErrorReport.h"
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace quilvo::cli {

namespace {

const std::string usage =
    std::string("usage: quilvo-cli tally url|client-url|url-time|weekday-hour DB.mdb [OPTIONS]\n"
                "Counts the records of the log database DB.mdb (or of a store) as the analyzer's\n"
                "tally windows do and writes what the window shows to stdout as CSV (RFC 4180,\n"
                "UTF-8, CR LF), the column heads first; weekday-hour writes the chart's CSV lines.\n") +
    kViewOptionsUsage +
    "  --unit hour|date|weekday|month|quarter|year|day   url-time's time unit\n"
    "                             (default: from the days the data spans)\n"
    "  --average                  weekday-hour: per-day averages instead of totals\n" +
    kViewDefaultsUsage + kStoreUsage + "Exit status: 0 success, 1 failure or a refused tally, 2 bad usage.\n";

enum class TallyKind { Url, ClientUrl, UrlTime, WeekdayHour };

// Filled by two parties during parsing: TakeArgument puts the shared options into view,
// TakeOwnOption sets the rest. unit stays empty unless --unit is given, and that emptiness later
// asks for the default unit.
struct TallyArguments {
    TallyKind kind = TallyKind::Url;
    QString path;
    QString passwordFile;
    ViewOptions view;
    std::optional<TimeUnit> unit;
    ChartMode mode = ChartMode::Totals;
};

int Fail(const QString &message)
{
    std::fprintf(stderr, "quilvo-cli tally: %s\n", message.toUtf8().constData());
    return 1;
}

// Unlike Fail, prints the usage after the message and gives status 2, for mistakes in the command
// line itself.
int UsageError(const QString &message)
{
    std::fprintf(stderr, "quilvo-cli tally: %s\n%s", message.toUtf8().constData(), usage.c_str());
    return 2;
}

// names and values are parallel lists: the position of the match in one is the index into the
// other, so "date" at position 1 gives values[1], TimeUnit::Date. They must keep the same order
// and length, as the index is not checked against values. The match is case-sensitive, and an
// unknown name gives nullopt.
template <typename T>
std::optional<T> Choose(const QString &value, const QStringList &names, const std::vector<T> &values)
{
    const qsizetype at = names.indexOf(value);
    return at < 0 ? std::nullopt : std::optional<T>(values[size_t(at)]);
}

// --unit and --average.
std::optional<QString> TakeOwnOption(TallyArguments &arguments, const QString &name,
                                     const std::optional<QString> &value)
{
    // The result has three meanings: an empty string for an option taken, a text for an error, and
    // nullopt for an option that is not this command's. value is empty when the option came
    // without one.
    if (name == QLatin1String("--password-file") && value) {
        arguments.passwordFile = *value;
        return QString();
    }
    // Matches only without a value, so "--average=x" is not accepted here.
    if (name == QLatin1String("--average") && !value) {
        arguments.mode = ChartMode::Averages;
        return QString();
    }
    if (name != QLatin1String("--unit") || !value)
        return std::nullopt;
    arguments.unit = Choose<TimeUnit>(*value,
                                      {QStringLiteral("hour"), QStringLiteral("date"), QStringLiteral("weekday"),
                                       QStringLiteral("month"), QStringLiteral("quarter"), QStringLiteral("year"),
                                       QStringLiteral("day")},
                                      {TimeUnit::Hour, TimeUnit::Date, TimeUnit::Weekday, TimeUnit::Month,
                                       TimeUnit::Quarter, TimeUnit::Year, TimeUnit::DayOfMonth});
    // An unknown name has left unit empty, which would otherwise mean the default unit. Returning
    // an error text keeps a mistyped unit from silently becoming that default.
    return arguments.unit ? QString() : QStringLiteral("--unit: unknown time unit '%1'").arg(*value);
}

// The arguments, or nullopt with the exit status in status (0 after --help).
std::optional<TallyArguments> ParseArguments(const QStringList &args, int &status)
{
    TallyArguments arguments;
    QStringList positional;
    // Holds a reference to the local arguments, so it must not outlive this function.
    const OwnOption own = [&arguments](const QString &name, const std::optional<QString> &value) {
        return TakeOwnOption(arguments, name, value);
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            std::fputs(usage.c_str(), stdout);
            status = 0;
            return std::nullopt;
        }
        // The list names the two options of this command that take a value; --average is absent
        // because it has none.
        const QString error = TakeArgument(
            args, i, arguments.view, {QStringLiteral("--unit"), QStringLiteral("--password-file")}, own, positional);
        if (!error.isEmpty()) {
            status = UsageError(error);
            return std::nullopt;
        }
    }
    // The empty case is tested first because first() must not be called on an empty list.
    const auto kind =
        positional.isEmpty()
            ? std::nullopt
            : Choose<TallyKind>(positional.first(),
                                {QStringLiteral("url"), QStringLiteral("client-url"), QStringLiteral("url-time"),
                                 QStringLiteral("weekday-hour")},
                                {TallyKind::Url, TallyKind::ClientUrl, TallyKind::UrlTime, TallyKind::WeekdayHour});
    // Exactly two words are wanted, the tally and the store. "url a.mdb b.mdb" has three and is
    // refused, not counted over both files.
    if (!kind || positional.size() != 2) {
        status = UsageError(
            QStringLiteral("expected a tally (url, client-url, url-time, weekday-hour) and one database file"));
        return std::nullopt;
    }
    // Runs after the whole line has been read, so that the options are judged together whatever
    // their order.
    if (const QString error = CheckViewOptions(arguments.view); !error.isEmpty()) {
        status = UsageError(error);
        return std::nullopt;
    }
    arguments.kind = *kind;
    arguments.path = positional[1];
    return arguments;
}

bool Write(const std::string &bytes)
{
    // A short count means failure. Success only says that stdout's buffer took the bytes, which is
    // why RunTally flushes before it reports success.
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

// The grid as the window shows it: the heads, then every row.
bool WriteGrid(const TallyGrid &grid)
{
    std::string out;
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (column > 0)
            out.push_back(',');
        AppendCsvField(out, grid.headerText(column).toStdString());
    }
    out.append("\r\n");
    // A grid of many columns takes long to write out: an interrupt ends it too.
    for (int row = 0; row < grid.rowCount() && !Interrupted(); ++row) {
        grid.appendCsvLine(out, row);
        // Writes out in pieces of about 1 MiB (1 << 20 is 1,048,576 bytes), so memory doesn't grow
        // with the number of rows. The test follows a whole line, so a piece may exceed that by
        // part of a row.
        if (out.size() >= (1 << 20)) {
            if (!Write(out))
                return false;
            out.clear();
        }
    }
    // Writes what is left, or the heads alone for a grid without rows. After an interrupt this
    // still returns true if the write succeeds, so the caller has to ask Interrupted itself.
    return Write(out);
}

bool WriteLines(const QStringList &lines)
{
    // join puts CR LF only between the lines; the added one ends the last line.
    return Write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString());
}

int RunTally(const TallyArguments &arguments, LogStore &store)
{
    // Only the chart and the default time unit read the all-address
    // measures, which cost a pass over the whole view.
    const bool measure =
        arguments.kind == TallyKind::WeekdayHour || (arguments.kind == TallyKind::UrlTime && !arguments.unit);
    QString refusal;
    // setup has to live until the end of the function, since state below refers into it. A refused
    // view leaves its reason in refusal and ends with status 1.
    const std::optional<ViewSetup> setup = MakeViewSetup(arguments.view, store, measure, refusal);
    if (!setup)
        return Fail(refusal);
    const ViewState &state = setup->state;
    const TallyTarget &target = arguments.view.target;
    if (arguments.kind == TallyKind::WeekdayHour) {
        // Checked before the query runs, so a target the chart can't show costs no tally.
        if (const std::optional<UserNotice> refusal = CheckChartTarget(target))
            return Fail(refusal->text);
    }
    const SqlCondition filter = TallyCondition(state, target, setup->targetSettings);
    bool written = false;
    switch (arguments.kind) {
    case TallyKind::Url:
        written = WriteGrid(TallyGrid(store.urlTally(filter)));
        break;
    case TallyKind::ClientUrl:
        written = WriteGrid(TallyGrid(store.clientUrlTally(filter)));
        break;
    case TallyKind::UrlTime:
        // value_or evaluates DefaultTimeUnit even when a unit was given, but drops the result.
        // LogSpanDays matters only without --unit, and that is the case in which measure was set.
        written = WriteGrid(
            TallyGrid(store.urlTimeTally(filter, arguments.unit.value_or(DefaultTimeUnit(state.LogSpanDays)))));
        break;
    case TallyKind::WeekdayHour:
        // The averages depend on LogDayCount, which is why measure is set for this tally whatever
        // the other options are.
        written = WriteLines(ChartCsvLines(
            ChartValues(store.weekdayHourTally(filter), arguments.mode, state.LogDayCount), CsvHeadings::With));
        break;
    }
    // Must come before the test of written: an interrupted grid can have been written without
    // error and would otherwise pass as complete.
    if (Interrupted())
        return Fail(QStringLiteral("interrupted"));
    // The flush brings out errors that buffering has hidden so far, such as a full disk. Without
    // it a truncated CSV could end with status 0.
    if (!written || std::fflush(stdout) != 0)
        return Fail(QStringLiteral("cannot write to stdout"));
    return 0;
}

} // namespace

int runTally(const QStringList &args)
{
    int status = 0;
    const std::optional<TallyArguments> arguments = ParseArguments(args, status);
    if (!arguments)
        return status;
    InstallInterruptHandlers();
    try {
        QString error;
        const std::unique_ptr<LogStore> store = OpenStoreArgument(arguments->path, arguments->passwordFile, error, status);
        // OpenStoreArgument has set status to 2 for a malformed address, which also prints the
        // usage, or to 1 for a missing file.
        if (!store)
            return status == 2 ? UsageError(error) : Fail(error);
        return RunTally(*arguments, *store);
    } catch (const TallyError &error) {
        // The windows' Japanese words are theirs: the command line names the cause in its own.
        return Fail(Interrupted() ? QStringLiteral("interrupted")
                                  : CliErrorText(error.technical(), error.technicalNumber()));
    } catch (const StepError &error) {
        // Reached for errors outside the tallies' own type, for example a refused password file or
        // a store that can't be opened.
        return Fail(StepFailureText(error));
    }
}

} // namespace quilvo::cli
