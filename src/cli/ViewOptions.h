#pragma once
// The view options the commands that read views share (tally, export): which
// records, which target URLs, and the settings the analyzer would take them
// from; and the view state a list window would hand over for them.
#include "analyzer/browse/PeriodSelection.h"
#include "analyzer/browse/ViewState.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/tally/TallyQuery.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace quilvo {
class LogStore;
}

namespace quilvo::cli {

struct ViewOptions {
    ViewKind view = ViewKind::AllAddresses;
    QString addressPattern;
    AccessFilter filter = AccessFilter::All;
    std::optional<std::pair<QDate, QDate>> period;
    std::optional<WeekdayBoxes> weekdays;
    TallyTarget target;
    std::optional<QStringList> privateList;
    std::optional<QStringList> defaultDocs;
    std::optional<QString> homeExtensions;
};

// The usage lines of the view options, --view to --home-ext.
extern const char *const kViewOptionsUsage;
// The note on where the defaults come from.
extern const char *const kViewDefaultsUsage;

// The options that take a value: --view, --target, --period, --weekdays,
// --private, --default-docs, --home-ext.
bool IsValuedViewOption(const QString &name);
// Takes the value of one of them; an error text, empty when fine.
QString TakeViewOption(ViewOptions &options, const QString &name, const QString &value);
// What a command does with an option of its own: an error text (empty when
// taken), or nullopt when name is not one of its options. value: the option's
// value, nullopt for a flag.
using OwnOption = std::function<std::optional<QString>(const QString &name, const std::optional<QString> &value)>;

// Takes args[i] (and its value, moving i past it): --ok-only, a view option,
// an option of the command's own (ownValued lists those that take a value;
// "--name=value" works for all) or a positional argument. An error text,
// empty when fine.
QString TakeArgument(const QStringList &args, qsizetype &i, ViewOptions &options, const QStringList &ownValued,
                     const OwnOption &own, QStringList &positional);

// An error text for options that do not go together, empty when fine.
QString CheckViewOptions(const ViewOptions &options);

struct ViewSetup {
    ViewState state;
    AnalyzerSettings settings;
    TargetFilterSettings targetSettings;
};

// The view state of options.view on store (ViewQuery rows of the all-address
// view and of the view, the hand-over values), with measureAllAddresses the
// all-address measures. nullopt with the refusal in refusal. Throws StepError.
std::optional<ViewSetup> MakeViewSetup(const ViewOptions &options, LogStore &store, bool measureAllAddresses,
                                       QString &refusal);

} // namespace quilvo::cli
