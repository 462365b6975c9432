/*
 * Builds the SQL condition on the URL column for the chosen kind of target, with each pattern
 * passed as a bound value by PatternCondition. TargetFilter picks the helper for the choice, and
 * JoinViewAndTarget then adds the result to the view's own condition. An empty condition means no
 * restriction, and it is also the result when the settings a choice needs are empty.
 */
#include "analyzer/browse/TargetFilter.h"
#include "analyzer/browse/PatternCondition.h"
#include "common/General.h"

namespace quilvo {

namespace {

const QString kUrlColumn = QStringLiteral("対象URL");

SqlCondition DefaultDocumentCondition(const TargetFilterSettings &settings)
{
    SqlCondition result;
    for (const QString &name : {settings.defHtml0, settings.defHtml1}) {
        if (name.isEmpty())
            continue;
        const SqlCondition one = PatternCondition(kUrlColumn, QStringLiteral("*") + name, MatchSense::Including);
        if (result.isEmpty())
            result = one;
        else
            result = {QStringLiteral("(%1 OR %2)").arg(result.text, one.text), result.values + one.values};
    }
    return result;
}

// The home-page comparisons joined with " OR ", wrapped by open and ")".
SqlCondition HomePageCondition(const QString &hpc, const QString &open)
{
    if (hpc.isEmpty())
        return {};
    QStringList items;
    SplitList(items, hpc, ',');
    // Whatever stands first in items takes no part in the filter; when nothing follows it, the
    // condition is empty.
    items.removeFirst();
    if (items.isEmpty())
        return {};
    QStringList texts;
    QVariantList values;
    for (const QString &item : items) {
        const SqlCondition one = PatternCondition(kUrlColumn, QStringLiteral("*.") + item, MatchSense::Including);
        texts.append(one.text);
        values += one.values;
    }
    // open carries the opening parenthesis, so "Not (" negates the whole OR chain and not just its
    // first comparison.
    return {open + texts.join(QStringLiteral(" OR ")) + QLatin1Char(')'), values};
}

SqlCondition SpecifiedUrlCondition(const QString &typedText)
{
    const QString text = typedText.trimmed();
    // The space is part of the test, so "NOTICE*" stays an ordinary pattern while "not *.gif"
    // excludes "*.gif". A lone "NOT" has lost its space to trimming and is searched as typed.
    if (text.left(4).toUpper() == QStringLiteral("NOT "))
        return PatternCondition(kUrlColumn, text.mid(4).trimmed(), MatchSense::Excluding);
    return PatternCondition(kUrlColumn, text, MatchSense::Including);
}

} // namespace

const QStringList &TargetChoiceTexts()
{
    // The order must match the values of TargetUrlChoice, because TargetChoiceAt() casts the list
    // position directly.
    static const QStringList texts{QStringLiteral("ﾃﾞﾌｫﾙﾄﾄﾞｷｭﾒﾝﾄ"), QStringLiteral("ﾎｰﾑﾍﾟｰｼﾞ"), QStringLiteral("ﾃﾞｰﾀ"),
                                   QStringLiteral("全URL"), QStringLiteral("指定URL")};
    return texts;
}

TargetUrlChoice TargetChoiceAt(int position)
{
    if (position < 0 || position > 4)
        return TargetUrlChoice::AllUrls;
    return static_cast<TargetUrlChoice>(position);
}

SqlCondition TargetFilter(TargetUrlChoice choice, const QString &typedText, const TargetFilterSettings &settings)
{
    switch (choice) {
    case TargetUrlChoice::DefaultDocument:
        return DefaultDocumentCondition(settings);
    case TargetUrlChoice::HomePage:
        return HomePageCondition(settings.hpc, QStringLiteral("("));
    case TargetUrlChoice::Data:
        return HomePageCondition(settings.hpc, QStringLiteral("Not ("));
    case TargetUrlChoice::SpecifiedUrl:
        return SpecifiedUrlCondition(typedText);
    case TargetUrlChoice::AllUrls:
        break;
    }
    return {};
}

SqlCondition JoinViewAndTarget(const SqlCondition &viewCondition, const SqlCondition &targetFilter)
{
    return SqlCondition::And(viewCondition, targetFilter);
}

QString TargetUrlTooltip()
{
    return QStringLiteral(
        "'?' や '*' のﾜｲﾙﾄﾞｶｰﾄﾞが使用できます。\r\n先頭に 'NOT' を付けると「それを除く」検索が可能です。");
}

QString TargetRunButtonTip()
{
    return QStringLiteral("現在の対象URLで再検索");
}

} // namespace quilvo
