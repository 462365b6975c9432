#pragma once
// The display options' rules without widgets: what the dialog shows, what the
// standard-pattern box does to the first pattern, and what OK stores.
#include "common/General.h"
#include <QString>
#include <array>

namespace quilvo {

struct AnalyzerSettings;
struct ApplicationState;
class SettingsStore;
class ViewState;

// The private pattern that the box 標準ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ stands for.
inline const QString kStandardPrivatePattern = QStringLiteral("192.168.*");

struct DisplayOptionValues {
    bool openAtStart = true;
    DisplayedFieldFlags fields{};      // one per column of the log table, in its order
    std::array<QString, 7> patterns{}; // the private patterns as shown or typed
    bool standardPrivate = false;      // the box 標準ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ
    int lineFeedType = 0;              // 0 CR+LF, 1 LF, 2 CR
    int serverTimeout = 30;            // seconds a server may stay silent
};

// The values the dialog opens with: the columns named in RyakuField, the
// patterns in memory, the standard box ticked when any pattern contains the
// standard one. A line-ending type outside 0..2 shows as 0, as the import reads it.
DisplayOptionValues LoadDisplayOptions(const AnalyzerSettings &settings, const ViewState &view);

// The first pattern after the user ticks or unticks the standard box: ticking
// puts the standard pattern in unless it is there; unticking empties the
// box only when it holds the standard pattern.
QString FirstPatternAfterStandardClick(bool ticked, const QString &firstPattern);

// The ticked column names joined with ", "; the default text when none is ticked.
QString RyakuFieldFromTicks(const DisplayedFieldFlags &fields);

// OK: the new values into memory (columns, patterns trimmed, open-at-start,
// the server timeout within kServerTimeoutMin..Max;
// the line-ending type is already there), stored in one batch, then confirmed.
void SaveDisplayOptions(const DisplayOptionValues &values, AnalyzerSettings &settings, ApplicationState &state,
                        ViewState &view, SettingsStore &store);

} // namespace quilvo
