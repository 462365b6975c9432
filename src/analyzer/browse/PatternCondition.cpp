#include "analyzer/browse/PatternCondition.h"

namespace quilvo {

namespace {

bool IsPlainLiteral(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u > 0x7E)
        return false;
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return false;
    return u != u'*' && u != u'?' && u != u'#' && u != u'[';
}

} // namespace

QString LiteralPrefix(const QString &pattern)
{
    qsizetype n = 0;
    while (n < pattern.size() && IsPlainLiteral(pattern.at(n)))
        ++n;
    return pattern.left(n);
}

SqlCondition PatternCondition(const QString &column, const QString &pattern, MatchSense sense, PrefixRange range)
{
    const QString prefix = range == PrefixRange::Indexed ? LiteralPrefix(pattern) : QString();
    if (prefix.isEmpty())
        return {column + (sense == MatchSense::Excluding ? QStringLiteral(" not like ?") : QStringLiteral(" like ?")),
                {pattern}};
    // The last character is at most '~' (0x7E), so the bound stays plain ASCII;
    // a bound that becomes an upper-case letter only widens the range under
    // NOCASE, it never cuts a matching row.
    QString upper = prefix;
    upper.back() = QChar(upper.back().unicode() + 1);
    if (sense == MatchSense::Excluding) {
        // No text outside the range matches: like() runs only inside it.
        return {QStringLiteral("(%1 < ? OR %1 >= ? OR %1 not like ?)").arg(column), {prefix, upper, pattern}};
    }
    return {QStringLiteral("(%1 like ? AND %1 >= ? AND %1 < ?)").arg(column), {pattern, prefix, upper}};
}

} // namespace quilvo
