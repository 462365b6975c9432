#include "cli/ViewOptions.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/store/LogStore.h"
#include "common/SettingsStore.h"
#include <QCoreApplication>
#include <vector>

namespace quilvo::cli {

const char *const kViewOptionsUsage =
    "  --view all|private|global|address:PATTERN|errors   the view (default all)\n"
    "  --ok-only                  successful requests only (not with errors)\n"
    "  --period YYYY-MM-DD..YYYY-MM-DD   the period, both dates included\n"
    "  --weekdays N,N             weekdays within the period, 1 Sunday .. 7 Saturday\n"
    "  --target default|home|data|all|url:PATTERN   the target URLs (default all);\n"
    "                             url:NOT PATTERN excludes\n";

const char *const kViewDefaultsUsage =
    "  --private P,P              private address patterns (at most 7)\n"
    "  --default-docs NAME[,NAME] the default document names\n"
    "  --home-ext EXT,EXT         the home-page extensions\n"
    "  --help                     show this text\n"
    "Without them, --private takes the private address patterns of the analyzer's\n"
    "display options (表示ｵﾌﾟｼｮﾝ), --default-docs and --home-ext the default documents\n"
    "and home-page extensions of its tally options (集計ｵﾌﾟｼｮﾝ).\n";

namespace {

// The two lists are matched by index and must be kept in step; nullopt means the word is not in
// the list.
template <typename T>
std::optional<T> Choose(const QString &value, const QStringList &names, const std::vector<T> &values)
{
    const qsizetype at = names.indexOf(value);
    return at < 0 ? std::nullopt : std::optional<T>(values[size_t(at)]);
}

// Both ends must be valid ISO dates and the last may not precede the first. Equal dates are
// accepted and give a period of one day.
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

// Element 0 stays false here, and days use their own number as index: "1,7" sets elements 1 and 7.
// A repeated day has no further effect, but an empty item, as in "2,,3", fails the number test and
// rejects the whole value.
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

QString TakeView(ViewOptions &options, const QString &value)
{
    // The prefix "address:" has 8 characters, so "address:10." leaves the pattern "10.". An empty
    // pattern passes here and is refused later by MakeViewSetup.
    if (value.startsWith(QLatin1String("address:"))) {
        options.view = ViewKind::SpecifiedAddress;
        options.addressPattern = value.mid(8);
        return {};
    }
    const auto view = Choose<ViewKind>(
        value, {QStringLiteral("all"), QStringLiteral("private"), QStringLiteral("global"), QStringLiteral("errors")},
        {ViewKind::AllAddresses, ViewKind::PrivateAddresses, ViewKind::GlobalAddresses, ViewKind::AccessErrors});
    if (!view)
        return QStringLiteral("--view wants all, private, global, address:PATTERN or errors, not '%1'").arg(value);
    options.view = *view;
    return {};
}

QString TakeTarget(ViewOptions &options, const QString &value)
{
    // The text after the 4 characters of "url:" is kept whole, including a leading NOT.
    if (value.startsWith(QLatin1String("url:"))) {
        options.target = {TargetUrlChoice::SpecifiedUrl, value.mid(4)};
        return {};
    }
    const auto choice = Choose<TargetUrlChoice>(
        value, {QStringLiteral("default"), QStringLiteral("home"), QStringLiteral("data"), QStringLiteral("all")},
        {TargetUrlChoice::DefaultDocument, TargetUrlChoice::HomePage, TargetUrlChoice::Data, TargetUrlChoice::AllUrls});
    if (!choice)
        return QStringLiteral("--target wants default, home, data, all or url:PATTERN, not '%1'").arg(value);
    // Replaces the whole target, so the pattern of an earlier url: option does not linger when a
    // later --target names a fixed choice.
    options.target = {*choice, QString()};
    return {};
}

ViewConditionInputs ConditionInputs(const ViewOptions &options, const AnalyzerSettings &settings)
{
    ViewConditionInputs inputs;
    inputs.filter = options.filter;
    inputs.privateAddressList = settings.privateIp;
    // A given list replaces the stored one entirely. The array is cleared first, otherwise two
    // given patterns would be mixed with stored ones in the remaining slots. The index is bounded
    // by the limit of 7 that TakeViewOption enforces.
    if (options.privateList) {
        inputs.privateAddressList = {};
        for (qsizetype i = 0; i < options.privateList->size(); ++i)
            inputs.privateAddressList[size_t(i)] = options.privateList->at(i);
    }
    if (const auto specified = ParseSpecifiedAddressAnswer(options.addressPattern))
        inputs.specified = *specified;
    return inputs;
}

} // namespace

// These names must match the ones TakeViewOption handles. An option missing here would still work
// as "--name=value", but "--name value" would be reported as unknown.
bool IsValuedViewOption(const QString &name)
{
    static const QStringList valued{QStringLiteral("--view"),         QStringLiteral("--target"),
                                    QStringLiteral("--period"),       QStringLiteral("--weekdays"),
                                    QStringLiteral("--private"),      QStringLiteral("--default-docs"),
                                    QStringLiteral("--home-ext")};
    return valued.contains(name);
}

// A repeated option overwrites the earlier one. The value is stored before it is checked, so
// options should not be used once an error text has come back.
QString TakeViewOption(ViewOptions &options, const QString &name, const QString &value)
{
    if (name == QLatin1String("--view"))
        return TakeView(options, value);
    if (name == QLatin1String("--target"))
        return TakeTarget(options, value);
    if (name == QLatin1String("--period")) {
        options.period = ParsePeriod(value);
        return options.period ? QString() : QStringLiteral("--period wants YYYY-MM-DD..YYYY-MM-DD, not '%1'").arg(value);
    }
    if (name == QLatin1String("--weekdays")) {
        options.weekdays = ParseWeekdays(value);
        return options.weekdays ? QString() : QStringLiteral("--weekdays wants numbers 1..7, not '%1'").arg(value);
    }
    if (name == QLatin1String("--private")) {
        // Empty parts are dropped, so "10.,,192.168." counts as two patterns. An empty value gives
        // an empty list that still counts as given: it overrides the stored patterns with none.
        options.privateList = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        return options.privateList->size() <= 7 ? QString() : QStringLiteral("--private takes at most 7 patterns");
    }
    if (name == QLatin1String("--default-docs")) {
        // Empty parts are kept here, because position decides which of the two default names is
        // set: ",index.html" leaves the first empty and sets the second.
        options.defaultDocs = value.split(QLatin1Char(','));
        return options.defaultDocs->size() <= 2 ? QString() : QStringLiteral("--default-docs takes at most 2 names");
    }
    if (name == QLatin1String("--home-ext")) {
        options.homeExtensions = value;
        return {};
    }
    return QStringLiteral("unknown option '%1'").arg(name);
}

namespace {

QString TakeValued(ViewOptions &options, const OwnOption &own, const QString &name, const QString &value)
{
    // The command's handler has precedence over the shared options. An engaged result ends the
    // search even when its text is empty, since empty means taken; only nullopt passes the option
    // on.
    if (const std::optional<QString> error = own(name, value))
        return *error;
    return TakeViewOption(options, name, value);
}

} // namespace

QString TakeArgument(const QStringList &args, qsizetype &i, ViewOptions &options, const QStringList &ownValued,
                     const OwnOption &own, QStringList &positional)
{
    // The reference stays bound to the option's name while i moves on to its value below.
    const QString &arg = args[i];
    if (arg == QLatin1String("--ok-only")) {
        options.filter = AccessFilter::NormalOnly;
        return {};
    }
    // The next word is taken as the value whatever it looks like, even if it begins with a dash.
    // Incrementing i here makes the caller's loop continue after the value.
    if (IsValuedViewOption(arg) || ownValued.contains(arg))
        return i + 1 < args.size() ? TakeValued(options, own, arg, args[++i])
                                   : QStringLiteral("%1 wants a value").arg(arg);
    // Only the first equals sign separates name and value: "--target=url:a?x=1" gives "--target"
    // and "url:a?x=1".
    if (arg.startsWith(QLatin1String("--")) && arg.contains(QLatin1Char('=')))
        return TakeValued(options, own, arg.section(QLatin1Char('='), 0, 0), arg.section(QLatin1Char('='), 1));
    // What remains with a leading dash can only be a flag of the command itself, so it is offered
    // without a value. A lone "-" is not an option and becomes a positional argument.
    if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1)
        return own(arg, std::nullopt).value_or(QStringLiteral("unknown option '%1'").arg(arg));
    positional.append(arg);
    return {};
}

QString CheckViewOptions(const ViewOptions &options)
{
    return options.weekdays && !options.period ? QStringLiteral("--weekdays needs --period") : QString();
}

std::optional<ViewSetup> MakeViewSetup(const ViewOptions &options, LogStore &logStore, bool measureAllAddresses,
                                       QString &refusal)
{
    const SettingsStore store(kAnalyzerApplication);
    ViewSetup setup;
    setup.settings = AnalyzerSettings::Load(store, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    const AnalyzerSettings &settings = setup.settings;
    setup.targetSettings = {settings.defHtml0, settings.defHtml1, settings.hpc};
    if (options.defaultDocs) {
        setup.targetSettings.defHtml0 = options.defaultDocs->value(0);
        setup.targetSettings.defHtml1 = options.defaultDocs->value(1);
    }
    if (options.homeExtensions)
        setup.targetSettings.hpc = *options.homeExtensions;
    if (options.period) {
        WeekdayBoxes boxes = options.weekdays.value_or(WeekdayBoxes{true});
        PeriodRun run;
        run.selection.StartPos = 0;
        run.selection.EndPos = 0;
        run.selection.StartDate = options.period->first;
        run.selection.EndDate = options.period->second;
        run.selection.WeekdayFlags = boxes;
        run.condition = MakePeriodCondition(options.period->first, options.period->second, boxes);
        setup.state.ApplyPeriod(run);
    }
    if (options.view == ViewKind::SpecifiedAddress && options.addressPattern.trimmed().isEmpty()) {
        refusal = QStringLiteral("--view address: wants a pattern");
        return std::nullopt;
    }
    const ViewConditionInputs inputs = ConditionInputs(options, settings);
    for (const ViewKind kind : {ViewKind::AllAddresses, options.view}) {
        const KindCondition condition = BuildViewCondition(kind, inputs, setup.state);
        if (condition.refusal) {
            refusal = condition.refusal->text;
            return std::nullopt;
        }
        setup.state.ViewQuery(kind) = ViewQueryRow::ForCondition(condition.condition);
    }
    if (measureAllAddresses) {
        const SqlCondition &condition = setup.state.ViewQuery(ViewKind::AllAddresses).ViewCondition;
        const std::optional<LogPeriod> period = logStore.readPeriod(condition);
        ApplyAllAddressMeasures(setup.state, period, logStore.countDates(condition));
    }
    setup.state.CurrentViewKind = options.view;
    setup.state.TargetChoice = options.target.choice;
    setup.state.TargetText = options.target.typedText;
    return setup;
}

} // namespace quilvo::cli
