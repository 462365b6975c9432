/*
 * Turns split texts into adjoining index ranges, and a range into the SQL condition that selects
 * the same entries when SQLite does the walk.
 */
#include "analyzer/tally/IndexRanges.h"

namespace quilvo {

SqlCondition BoundsCondition(const QString &column, const TextBounds &bounds)
{
    if (bounds.nulls)
        return {column + QStringLiteral(" IS NULL"), {}};
    // The comparisons below are not true for NULL, but a range open at both ends has none and must
    // leave the NULLs out itself.
    if (!bounds.from && !bounds.below)
        return {column + QStringLiteral(" IS NOT NULL"), {}};
    SqlCondition condition;
    if (bounds.from)
        condition = SqlCondition::And(condition, {column + QStringLiteral(" >= ?"), {QString::fromStdString(*bounds.from)}});
    if (bounds.below)
        condition = SqlCondition::And(condition, {column + QStringLiteral(" < ?"), {QString::fromStdString(*bounds.below)}});
    return condition;
}

std::vector<TextBounds> SplitBounds(const QStringList &splits)
{
    // Splits "g" and "p" give four ranges: the NULLs, below "g", "g" to below "p", and "p" up.
    std::vector<TextBounds> bounds{{true, {}, {}}};
    for (qsizetype i = 0; i <= splits.size(); ++i) {
        TextBounds range;
        if (i > 0)
            range.from = splits[i - 1].toStdString();
        if (i < splits.size())
            range.below = splits[i].toStdString();
        bounds.push_back(range);
    }
    return bounds;
}

} // namespace quilvo
