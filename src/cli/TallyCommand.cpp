// quilvo-cli tally: the four tallies of the analyzer over a database file,
// as RFC 4180 CSV in UTF-8 on stdout, the same texts as the tally windows.
#include "analyzer/browse/PeriodSelection.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/browse/ViewState.h"
#include "analyzer/logdb/CsvField.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/tally/CrossTally.h"
#include "analyzer/tally/TallyGrid.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/WeekdayHourTally.h"
#include "cli/CliCommands.h"
#include "common/ErrorReport.h"
#include "common/SettingsStore.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <optional>
#include <string>

namespace quilvo::cli {

namespace {

const char *const usage = "usage: quilvo-cli tally url|client-url|url-time|weekday-hour DB.mdb [OPTIONS]\n"
                          "Counts the records of the log database DB.mdb as the analyzer's tally windows\n"
                          "do and writes what the window shows to stdout as CSV (RFC 4180, UTF-8, CR LF),\n"
                          "the column heads first; weekday-hour writes the chart's CSV lines.\n"
                          "  --view all|private|global|address:PATTERN|errors   the view (default all)\n"
                          "  --ok-only                  successful requests only (not with errors)\n"
                          "  --period YYYY-MM-DD..YYYY-MM-DD   the period, both dates included\n"
                          "  --weekdays N,N             weekdays within the period, 1 Sunday .. 7 Saturday\n"
                          "  --target default|home|data|all|url:PATTERN   the target URLs (default all);\n"
                          "                             url:NOT PATTERN excludes\n"
                          "  --unit hour|date|weekday|month|quarter|year|day   url-time's time unit\n"
                          "                             (default: from the days the data spans)\n"
                          "  --average                  weekday-hour: per-day averages instead of totals\n"
                          "  --private P,P              private address patterns (at most 7)\n"
                          "  --default-docs NAME[,NAME] the default document names\n"
                          "  --home-ext EXT,EXT         the home-page extensions\n"
                          "  --help                     show this text\n"
                          "Without them, --private takes the private address patterns of the analyzer's\n"
                          "display options (表示ｵﾌﾟｼｮﾝ), --default-docs and --home-ext the default documents\n"
                          "and home-page extensions of its tally options (集計ｵﾌﾟｼｮﾝ).\n"
                          "Exit status: 0 success, 1 failure or a refused tally, 2 bad usage.\n";

enum class TallyKind { Url, ClientUrl, UrlTime, WeekdayHour };

struct TallyArguments {
    TallyKind kind = TallyKind::Url;
    QString path;
    ViewKind view = ViewKind::AllAddresses;
    QString addressPattern;
    AccessFilter filter = AccessFilter::All;
    std::optional<std::pair<QDate, QDate>> period;
    std::optional<WeekdayBoxes> weekdays;
    TallyTarget target;
    std::optional<TimeUnit> unit;
    ChartMode mode = ChartMode::Totals;
    std::optional<QStringList> privateList;
    std::optional<QStringList> defaultDocs;
    std::optional<QString> homeExtensions;
};

int Fail(const QString &message)
{
    std::fprintf(stderr, "quilvo-cli tally: %s\n", message.toUtf8().constData());
    return 1;
}

int UsageError(const QString &message)
{
    std::fprintf(stderr, "quilvo-cli tally: %s\n%s", message.toUtf8().constData(), usage);
    return 2;
}

template <typename T>
std::optional<T> Choose(const QString &value, const QStringList &names, const std::vector<T> &values)
{
    const qsizetype at = names.indexOf(value);
    return at < 0 ? std::nullopt : std::optional<T>(values[size_t(at)]);
}

std::optional<std::pair<QDate, QDate>> ParsePeriod(const QString &value)
{
    const QStringList ends = value.split(QStringLiteral(".."));
    if (ends.size() != 2)
        return std::nullopt;
    const QDate first = QDate::fromString(ends[0], Qt::ISODate);
    const QDate last = QDate::fromString(ends[1], Qt::ISODate);
    if (!first.isValid() || !last.isValid() || last < first)
        return std::nullopt;
    return std::pair{first, last};
}

std::optional<WeekdayBoxes> ParseWeekdays(const QString &value)
{
    WeekdayBoxes boxes{};
    for (const QString &item : value.split(QLatin1Char(','))) {
        bool ok = false;
        const int day = item.trimmed().toInt(&ok);
        if (!ok || day < 1 || day > 7)
            return std::nullopt;
        boxes[size_t(day)] = true;
    }
    return boxes;
}

// Takes the value of a view or target option; an error text, empty when fine.
QString TakeView(TallyArguments &arguments, const QString &value)
{
    if (value.startsWith(QLatin1String("address:"))) {
        arguments.view = ViewKind::SpecifiedAddress;
        arguments.addressPattern = value.mid(8);
        return {};
    }
    const auto view = Choose<ViewKind>(
        value, {QStringLiteral("all"), QStringLiteral("private"), QStringLiteral("global"), QStringLiteral("errors")},
        {ViewKind::AllAddresses, ViewKind::PrivateAddresses, ViewKind::GlobalAddresses, ViewKind::AccessErrors});
    if (!view)
        return QStringLiteral("--view wants all, private, global, address:PATTERN or errors, not '%1'").arg(value);
    arguments.view = *view;
    return {};
}

QString TakeTarget(TallyArguments &arguments, const QString &value)
{
    if (value.startsWith(QLatin1String("url:"))) {
        arguments.target = {TargetUrlChoice::SpecifiedUrl, value.mid(4)};
        return {};
    }
    const auto choice = Choose<TargetUrlChoice>(
        value, {QStringLiteral("default"), QStringLiteral("home"), QStringLiteral("data"), QStringLiteral("all")},
        {TargetUrlChoice::DefaultDocument, TargetUrlChoice::HomePage, TargetUrlChoice::Data, TargetUrlChoice::AllUrls});
    if (!choice)
        return QStringLiteral("--target wants default, home, data, all or url:PATTERN, not '%1'").arg(value);
    arguments.target = {*choice, QString()};
    return {};
}

QString TakeOption(TallyArguments &arguments, const QString &name, const QString &value)
{
    if (name == QLatin1String("--view"))
        return TakeView(arguments, value);
    if (name == QLatin1String("--target"))
        return TakeTarget(arguments, value);
    if (name == QLatin1String("--period")) {
        arguments.period = ParsePeriod(value);
        return arguments.period ? QString()
                                : QStringLiteral("--period wants YYYY-MM-DD..YYYY-MM-DD, not '%1'").arg(value);
    }
    if (name == QLatin1String("--weekdays")) {
        arguments.weekdays = ParseWeekdays(value);
        return arguments.weekdays ? QString() : QStringLiteral("--weekdays wants numbers 1..7, not '%1'").arg(value);
    }
    if (name == QLatin1String("--unit")) {
        arguments.unit = Choose<TimeUnit>(value,
                                          {QStringLiteral("hour"), QStringLiteral("date"), QStringLiteral("weekday"),
                                           QStringLiteral("month"), QStringLiteral("quarter"), QStringLiteral("year"),
                                           QStringLiteral("day")},
                                          {TimeUnit::Hour, TimeUnit::Date, TimeUnit::Weekday, TimeUnit::Month,
                                           TimeUnit::Quarter, TimeUnit::Year, TimeUnit::DayOfMonth});
        return arguments.unit ? QString() : QStringLiteral("--unit: unknown time unit '%1'").arg(value);
    }
    if (name == QLatin1String("--private")) {
        arguments.privateList = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        return arguments.privateList->size() <= 7 ? QString() : QStringLiteral("--private takes at most 7 patterns");
    }
    if (name == QLatin1String("--default-docs")) {
        arguments.defaultDocs = value.split(QLatin1Char(','));
        return arguments.defaultDocs->size() <= 2 ? QString() : QStringLiteral("--default-docs takes at most 2 names");
    }
    if (name == QLatin1String("--home-ext")) {
        arguments.homeExtensions = value;
        return {};
    }
    return QStringLiteral("unknown option '%1'").arg(name);
}

// The arguments, or nullopt with the exit status in status (0 after --help).
std::optional<TallyArguments> ParseArguments(const QStringList &args, int &status)
{
    static const QStringList valued{QStringLiteral("--view"),         QStringLiteral("--target"),
                                    QStringLiteral("--period"),       QStringLiteral("--weekdays"),
                                    QStringLiteral("--unit"),         QStringLiteral("--private"),
                                    QStringLiteral("--default-docs"), QStringLiteral("--home-ext")};
    TallyArguments arguments;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        QString error;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(usage, stdout);
            status = 0;
            return std::nullopt;
        }
        if (arg == QLatin1String("--ok-only"))
            arguments.filter = AccessFilter::NormalOnly;
        else if (arg == QLatin1String("--average"))
            arguments.mode = ChartMode::Averages;
        else if (valued.contains(arg))
            error = i + 1 < args.size() ? TakeOption(arguments, arg, args[++i])
                                        : QStringLiteral("%1 wants a value").arg(arg);
        else if (arg.startsWith(QLatin1String("--")) && arg.contains(QLatin1Char('=')))
            error = TakeOption(arguments, arg.section(QLatin1Char('='), 0, 0), arg.section(QLatin1Char('='), 1));
        else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1)
            error = QStringLiteral("unknown option '%1'").arg(arg);
        else
            positional.append(arg);
        if (!error.isEmpty()) {
            status = UsageError(error);
            return std::nullopt;
        }
    }
    const auto kind =
        positional.isEmpty()
            ? std::nullopt
            : Choose<TallyKind>(positional.first(),
                                {QStringLiteral("url"), QStringLiteral("client-url"), QStringLiteral("url-time"),
                                 QStringLiteral("weekday-hour")},
                                {TallyKind::Url, TallyKind::ClientUrl, TallyKind::UrlTime, TallyKind::WeekdayHour});
    if (!kind || positional.size() != 2) {
        status = UsageError(
            QStringLiteral("expected a tally (url, client-url, url-time, weekday-hour) and one database file"));
        return std::nullopt;
    }
    if (arguments.weekdays && !arguments.period) {
        status = UsageError(QStringLiteral("--weekdays needs --period"));
        return std::nullopt;
    }
    arguments.kind = *kind;
    arguments.path = positional[1];
    return arguments;
}

struct Setup {
    ViewState state;
    TargetFilterSettings targetSettings;
};

ViewConditionInputs ConditionInputs(const TallyArguments &arguments, const AnalyzerSettings &settings)
{
    ViewConditionInputs inputs;
    inputs.filter = arguments.filter;
    inputs.privateAddressList = settings.privateIp;
    if (arguments.privateList) {
        inputs.privateAddressList = {};
        for (qsizetype i = 0; i < arguments.privateList->size(); ++i)
            inputs.privateAddressList[size_t(i)] = arguments.privateList->at(i);
    }
    if (const auto specified = ParseSpecifiedAddressAnswer(arguments.addressPattern))
        inputs.specified = *specified;
    return inputs;
}

// The view state the list window would hand over; nullopt after a refusal,
// which is reported.
std::optional<Setup> MakeSetup(const TallyArguments &arguments, QSqlDatabase db)
{
    const SettingsStore store(kAnalyzerApplication);
    const AnalyzerSettings settings =
        AnalyzerSettings::Load(store, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    Setup setup;
    setup.targetSettings = {settings.defHtml0, settings.defHtml1, settings.hpc};
    if (arguments.defaultDocs) {
        setup.targetSettings.defHtml0 = arguments.defaultDocs->value(0);
        setup.targetSettings.defHtml1 = arguments.defaultDocs->value(1);
    }
    if (arguments.homeExtensions)
        setup.targetSettings.hpc = *arguments.homeExtensions;
    if (arguments.period) {
        WeekdayBoxes boxes = arguments.weekdays.value_or(WeekdayBoxes{true});
        PeriodRun run;
        run.selection.StartPos = 0;
        run.selection.EndPos = 0;
        run.selection.StartDate = arguments.period->first;
        run.selection.EndDate = arguments.period->second;
        run.selection.WeekdayFlags = boxes;
        run.condition = MakePeriodCondition(arguments.period->first, arguments.period->second, boxes);
        setup.state.ApplyPeriod(run);
    }
    if (arguments.view == ViewKind::SpecifiedAddress && arguments.addressPattern.trimmed().isEmpty()) {
        Fail(QStringLiteral("--view address: wants a pattern"));
        return std::nullopt;
    }
    const ViewConditionInputs inputs = ConditionInputs(arguments, settings);
    for (const ViewKind kind : {ViewKind::AllAddresses, arguments.view}) {
        const KindCondition condition = BuildViewCondition(kind, inputs, setup.state);
        if (condition.refusal) {
            Fail(condition.refusal->text);
            return std::nullopt;
        }
        setup.state.ViewQuery(kind) = ViewQueryRow::ForCondition(condition.condition);
    }
    // Only the chart and the default time unit read the all-address measures,
    // which cost a pass over the whole view.
    if (arguments.kind == TallyKind::WeekdayHour || (arguments.kind == TallyKind::UrlTime && !arguments.unit))
        MeasureAllAddressView(db, setup.state);
    setup.state.CurrentViewKind = arguments.view;
    setup.state.TargetChoice = arguments.target.choice;
    setup.state.TargetText = arguments.target.typedText;
    return setup;
}

bool Write(const std::string &bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

// The grid as the window shows it: the heads, then every row.
bool WriteGrid(const TallyGrid &grid)
{
    std::string out;
    const int columns = grid.columnCount();
    for (int row = -1; row < grid.rowCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                out.push_back(',');
            const QString text = row < 0 ? grid.headerText(column) : grid.cellText(row, column);
            AppendCsvField(out, text.toStdString());
        }
        out.append("\r\n");
        if (out.size() >= (1 << 20)) {
            if (!Write(out))
                return false;
            out.clear();
        }
    }
    return Write(out);
}

bool WriteLines(const QStringList &lines)
{
    return Write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString());
}

int RunTally(const TallyArguments &arguments)
{
    std::optional<Setup> setup;
    {
        const LogDatabase db(arguments.path, LogAccess::ReadOnly);
        setup = MakeSetup(arguments, db.database());
    }
    if (!setup)
        return 1;
    const ViewState &state = setup->state;
    if (arguments.kind == TallyKind::WeekdayHour) {
        if (const std::optional<UserNotice> refusal = CheckChartTarget(arguments.target))
            return Fail(refusal->text);
    }
    TallySource source(arguments.path);
    const SqlCondition filter = TallyCondition(state, arguments.target, setup->targetSettings);
    bool written = false;
    switch (arguments.kind) {
    case TallyKind::Url:
        written = WriteGrid(TallyGrid(RunUrlTally(source, filter)));
        break;
    case TallyKind::ClientUrl:
        written = WriteGrid(TallyGrid(RunClientUrlTally(source, filter)));
        break;
    case TallyKind::UrlTime:
        written = WriteGrid(
            TallyGrid(RunUrlTimeTally(source, filter, arguments.unit.value_or(DefaultTimeUnit(state.LogSpanDays)))));
        break;
    case TallyKind::WeekdayHour:
        written = WriteLines(ChartCsvLines(
            ChartValues(RunWeekdayHourTally(source, filter), arguments.mode, state.LogDayCount), CsvHeadings::With));
        break;
    }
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
    if (!QFileInfo(arguments->path).isFile())
        return Fail(QStringLiteral("%1: no such file").arg(arguments->path));
    try {
        return RunTally(*arguments);
    } catch (const StepError &error) {
        return Fail(error.description());
    }
}

} // namespace quilvo::cli
