#pragma once
// The target-URL filter shared by the list window and the four tally windows:
// a choice of five, each yielding a condition on the column 対象URL.
#include "analyzer/logdb/SqlCondition.h"
#include <QString>
#include <QStringList>

namespace quilvo {

// Positions of the choice list; the stored values 0..4 are fixed.
enum class TargetUrlChoice : int {
    DefaultDocument = 0, // "ﾃﾞﾌｫﾙﾄﾄﾞｷｭﾒﾝﾄ"
    HomePage = 1,        // "ﾎｰﾑﾍﾟｰｼﾞ"
    Data = 2,            // "ﾃﾞｰﾀ": the negation of HomePage
    AllUrls = 3,         // "全URL"
    SpecifiedUrl = 4,    // "指定URL"
};

// The five choice texts in list order.
const QStringList &TargetChoiceTexts();
// The choice at a list position; AllUrls for a position outside 0..4.
TargetUrlChoice TargetChoiceAt(int position);

// The tally option values the filter reads, as held in memory at the moment
// the condition is built.
struct TargetFilterSettings {
    QString defHtml0; // DefHtml0, first default document name
    QString defHtml1; // DefHtml1, second default document name
    QString hpc;      // HPc, comma-separated home-page extensions
};

// The condition of a choice; empty means the whole view. typedText is the
// box's text (used by SpecifiedUrl only): trimmed, and when its first four
// characters are "NOT " in any letter case the rest, trimmed, is excluded.
// The caller puts typedText.trimmed() into the window's history for
// SpecifiedUrl (TargetUrlHistory::Remember).
SqlCondition TargetFilter(TargetUrlChoice choice, const QString &typedText, const TargetFilterSettings &settings);

// The view's condition and the target condition joined for a WHERE part.
SqlCondition JoinViewAndTarget(const SqlCondition &viewCondition, const SqlCondition &targetFilter);

// Tooltip of the specified-URL box (two lines joined by CR LF).
QString TargetUrlTooltip();
// The tip of every run button.
QString TargetRunButtonTip();

} // namespace quilvo
