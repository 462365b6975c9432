/*
 * Carries the display options from the settings and the view into plain values for a dialog, and
 * back again on OK. Loading only reads; saving updates the settings, the application state and the
 * view first, then writes the settings to the store and confirms.
 */
#include "analyzer/options/DisplayOptions.h"
#include "analyzer/browse/ViewState.h"
#include "analyzer/options/OptionsConfirmation.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/state/ApplicationState.h"
#include <QStringList>
#include <algorithm>

namespace quilvo {

DisplayOptionValues LoadDisplayOptions(const AnalyzerSettings &settings, const ViewState &view)
{
    DisplayOptionValues values;
    values.fields = SetDisplayedFields(settings.ryakuField);
    values.patterns = view.PrivateAddressList;
    for (const QString &pattern : values.patterns)
        values.standardPrivate = values.standardPrivate || pattern.contains(kStandardPrivatePattern);
    values.openAtStart = settings.openFlg == 1;
    values.lineFeedType = settings.lineFeedTp >= 0 && settings.lineFeedTp <= 2 ? settings.lineFeedTp : 0;
    values.serverTimeout = settings.serverTimeout;
    return values;
}

QString FirstPatternAfterStandardClick(bool ticked, const QString &firstPattern)
{
    // A longer text that includes the standard pattern also counts as holding it, so unticking
    // clears that whole text.
    const bool holdsStandard = firstPattern.contains(kStandardPrivatePattern);
    if (ticked && !holdsStandard)
        return kStandardPrivatePattern;
    if (!ticked && holdsStandard)
        return QString();
    return firstPattern;
}

QString RyakuFieldFromTicks(const DisplayedFieldFlags &fields)
{
    QStringList names;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i])
            names.append(WwwColumnNames().at(qsizetype(i)));
    }
    return names.isEmpty() ? kDefaultRyakuField : names.join(QStringLiteral(", "));
}

void SaveDisplayOptions(const DisplayOptionValues &values, AnalyzerSettings &settings, ApplicationState &state,
                        ViewState &view, SettingsStore &store)
{
    settings.ryakuField = RyakuFieldFromTicks(values.fields);
    // The flags are read back from the text just built, not copied from values. With nothing
    // ticked they therefore follow the default text.
    state.DisplayedFields = SetDisplayedFields(settings.ryakuField);
    // Settings and view get the same trimmed text: " 10.* " becomes "10.*" in both.
    for (std::size_t i = 0; i < values.patterns.size(); ++i) {
        settings.privateIp[i] = values.patterns[i].trimmed();
        view.PrivateAddressList[i] = settings.privateIp[i];
    }
    settings.openFlg = values.openAtStart ? 1 : 0;
    settings.serverTimeout = std::clamp(values.serverTimeout, kServerTimeoutMin, kServerTimeoutMax);
    // Comes after the assignments above, because the values to store are taken from settings.
    settings.StoreDisplayOptions(store);
    ConfirmOptionsSaved();
}

} // namespace quilvo
