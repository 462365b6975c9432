/*
 * Builds the WHERE condition of each view from the address patterns, the specified address and the
 * access switch, as SQL text with its bound values. BuildKindCondition picks the parts by kind and
 * AndText joins them, an empty part dropping out; BuildViewCondition then adds the period from the
 * view state unless the view was refused. ParseSpecifiedAddressAnswer turns the typed answer into
 * the pattern and sense used here.
 */
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/ViewState.h"

namespace quilvo {

namespace {

const QString kAddressColumn = QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ");

// Joins two conditions with " and "; each is an AND chain or parenthesised.
SqlCondition AndText(const SqlCondition &a, const SqlCondition &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    // The values are bound by position, so they must be joined in the same order as the texts that
    // hold their placeholders.
    return {a.text + QStringLiteral(" and ") + b.text, a.values + b.values};
}

// One comparison per non-empty pattern, in list order, joined by separator.
SqlCondition AddressComparisons(const std::array<QString, 7> &patterns, MatchSense sense, const QString &separator)
{
    QStringList texts;
    QVariantList values;
    for (const QString &pattern : patterns) {
        if (pattern.isEmpty())
            continue;
        const SqlCondition one = PatternCondition(kAddressColumn, pattern, sense, PrefixRange::Indexed);
        texts.append(one.text);
        values += one.values;
    }
    return {texts.join(separator), values};
}

SqlCondition SwitchTerm(AccessFilter filter)
{
    return filter == AccessFilter::NormalOnly ? NormalOnlyTerm() : SqlCondition{};
}

KindCondition PrivateCondition(const ViewConditionInputs &inputs)
{
    const SqlCondition any =
        AddressComparisons(inputs.privateAddressList, MatchSense::Including, QStringLiteral(" OR "));
    // Without a pattern the OR chain would vanish and the view would show every address, so it is
    // refused. The global view needs no such check: excluding nothing rightly leaves all
    // addresses.
    if (any.isEmpty())
        return {{}, NoPrivatePatternNotice()};
    // AND binds tighter than OR: without the parentheses, "A OR B and not (...)" would apply the
    // switch to B only.
    const SqlCondition grouped{QLatin1Char('(') + any.text + QLatin1Char(')'), any.values};
    return {AndText(grouped, SwitchTerm(inputs.filter)), std::nullopt};
}

} // namespace

QString SpecifiedAddressTitle()
{
    return QStringLiteral("IPｱﾄﾞﾚｽ指定");
}

QString SpecifiedAddressPrompt()
{
    return QStringLiteral("検索するｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽを指定してください。空白はｷｬﾝｾﾙとなります。\r\n"
                          "'?' や '*' のﾜｲﾙﾄﾞｶｰﾄﾞが使用できます。\r\n"
                          "　　(例) 192.168.* や 202.1?0.*\r\n"
                          "先頭に 'NOT' を付けると「それを除く」検索が可能です。\r\n"
                          "　　(例) NOT 192.168.* や NOT 202.1?0.*");
}

std::optional<SpecifiedAddress> ParseSpecifiedAddressAnswer(const std::optional<QString> &answer)
{
    const QString typed = answer.value_or(QString()).trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    if (!typed.contains(QStringLiteral("NOT"), Qt::CaseInsensitive))
        return SpecifiedAddress{typed, MatchSense::Including, typed};
    // "not 192.168.*" yields the pattern "192.168.*" with Excluding, while siteiIp keeps the NOT,
    // so the next prompt can offer the whole answer again.
    QString pattern = typed;
    pattern.remove(QStringLiteral("NOT"), Qt::CaseInsensitive);
    return SpecifiedAddress{pattern.trimmed(), MatchSense::Excluding, typed};
}

SqlCondition ErrorTerm()
{
    // The rows of "like '4*' OR like '5*'": digits do not fold under NOCASE and
    // only '5' lies between '4' and '6', so the plain comparison, which SQLite
    // evaluates without calling like() per row, keeps exactly them.
    return {QStringLiteral("(ｻｰﾋﾞｽ状態 >= '4' AND ｻｰﾋﾞｽ状態 < '6')"), {}};
}

// The parentheses in ErrorTerm are needed here: not binds tighter than AND and would otherwise
// negate only the first comparison. Status '404' fails this term, '200' passes.
SqlCondition NormalOnlyTerm()
{
    // "not (like '4*' OR like '5*')" by the same comparison; a NULL status is
    // left out by both.
    return {QStringLiteral("not ") + ErrorTerm().text, {}};
}

UserNotice NoPrivatePatternNotice()
{
    return {QStringLiteral("確認"),
            QStringLiteral("ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽが未指定です。\r\n設定ﾒﾆｭｰの表示ｵﾌﾟｼｮﾝで設定して下さい。"), 10};
}

KindCondition BuildKindCondition(ViewKind kind, const ViewConditionInputs &inputs)
{
    switch (kind) {
    case ViewKind::AllAddresses:
        return {SwitchTerm(inputs.filter), std::nullopt};
    case ViewKind::PrivateAddresses:
        return PrivateCondition(inputs);
    case ViewKind::GlobalAddresses:
        return {AndText(AddressComparisons(inputs.privateAddressList, MatchSense::Excluding, QStringLiteral(" AND ")),
                        SwitchTerm(inputs.filter)),
                std::nullopt};
    case ViewKind::SpecifiedAddress:
        return {AndText(PatternCondition(kAddressColumn, inputs.specified.pattern, inputs.specified.sense,
                                         PrefixRange::Indexed),
                        SwitchTerm(inputs.filter)),
                std::nullopt};
    case ViewKind::AccessErrors:
        // The switch is not joined: NormalOnlyTerm negates ErrorTerm, so both together would match
        // no row.
        return {ErrorTerm(), std::nullopt};
    case ViewKind::None:
        break;
    }
    return {};
}

KindCondition BuildViewCondition(ViewKind kind, const ViewConditionInputs &inputs, const ViewState &state)
{
    KindCondition result = BuildKindCondition(kind, inputs);
    if (!result.refusal)
        result.condition = state.JoinPeriodCondition(result.condition);
    return result;
}

} // namespace quilvo
