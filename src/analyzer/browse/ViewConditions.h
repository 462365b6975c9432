#pragma once
// The SQL condition of each view kind, and the specified-address prompt.
#include "analyzer/browse/PatternCondition.h"
#include "analyzer/browse/UserNotice.h"
#include "analyzer/browse/ViewKind.h"
#include "analyzer/logdb/SqlCondition.h"
#include <QString>
#include <array>
#include <optional>

namespace quilvo {

class ViewState;

// The input box of the specified-address view.
QString SpecifiedAddressTitle();  // "IPｱﾄﾞﾚｽ指定"
QString SpecifiedAddressPrompt(); // five lines joined by CR LF

// An answer to the specified-address prompt.
struct SpecifiedAddress {
    QString pattern; // compared with the client address
    MatchSense sense = MatchSense::Including;
    QString siteiIp; // the trimmed answer as typed: the next default (SiteiIP)

    friend bool operator==(const SpecifiedAddress &, const SpecifiedAddress &) = default;
};
// nullopt for a cancelled or blank answer. An answer holding "NOT" in any
// letter case, anywhere, excludes: every NOT is removed and the rest trimmed.
std::optional<SpecifiedAddress> ParseSpecifiedAddressAnswer(const std::optional<QString> &answer);

// "not (ｻｰﾋﾞｽ状態 like '4*' OR ｻｰﾋﾞｽ状態 like '5*')"
SqlCondition NormalOnlyTerm();
// "(ｻｰﾋﾞｽ状態 >= '4' AND ｻｰﾋﾞｽ状態 < '6')": the statuses beginning with 4 or 5
SqlCondition ErrorTerm();

// The private view refused for want of a pattern ("確認", stop icon, OK).
UserNotice NoPrivatePatternNotice();

struct ViewConditionInputs {
    AccessFilter filter = AccessFilter::All;
    std::array<QString, 7> privateAddressList{};
    SpecifiedAddress specified; // read by the specified-address view only
};

// A kind's condition, or the refusal to open the view.
struct KindCondition {
    SqlCondition condition;
    std::optional<UserNotice> refusal;
};

// The condition of kind (1..5) before the period is joined.
KindCondition BuildKindCondition(ViewKind kind, const ViewConditionInputs &inputs);
// The kind's ViewCondition: BuildKindCondition joined with the state's period.
KindCondition BuildViewCondition(ViewKind kind, const ViewConditionInputs &inputs, const ViewState &state);

} // namespace quilvo
