/*
 * Decides by text alone whether an address may be used, without looking any name up. IsPingAddress
 * accepts a dotted IPv4 address or a host name, and both are split at the dots and checked part by
 * part. The two forms cannot overlap, because IsHostName refuses text made only of digits and
 * dots.
 */
#include "analyzer/output/PingAddress.h"
#include <QStringList>
#include <algorithm>

namespace quilvo {
namespace {

constexpr qsizetype kLongestName = 253;
constexpr qsizetype kLongestLabel = 63;

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsLabelCharacter(QChar c)
{
    // Explicit ASCII ranges, since QChar's own letter and digit tests also accept other scripts
    // and full-width forms.
    return IsAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-');
}

bool IsOctet(const QString &part)
{
    if (part.isEmpty() || part.size() > 3 || !std::all_of(part.cbegin(), part.cend(), IsAsciiDigit))
        return false;
    // "0" passes, while "00" and "01" are refused.
    if (part.size() > 1 && part.front() == QLatin1Char('0'))
        return false;
    return part.toInt() <= 255;
}

bool IsLabel(const QString &label)
{
    // The empty test has to come first, as front() and back() need at least one character.
    return !label.isEmpty() && label.size() <= kLongestLabel &&
           std::all_of(label.cbegin(), label.cend(), IsLabelCharacter) && label.front() != QLatin1Char('-') &&
           label.back() != QLatin1Char('-');
}

} // namespace

bool IsDottedIpv4(const QString &text)
{
    // split() keeps empty parts, so "1.2.3." yields four parts and fails on the last one.
    const QStringList parts = text.split(QLatin1Char('.'));
    return parts.size() == 4 && std::all_of(parts.cbegin(), parts.cend(), IsOctet);
}

bool IsHostName(const QString &text)
{
    if (text.isEmpty() || text.size() > kLongestName)
        return false;
    const bool numeric =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return IsAsciiDigit(c) || c == QLatin1Char('.'); });
    if (numeric)
        return false;
    const QStringList labels = text.split(QLatin1Char('.'));
    return std::all_of(labels.cbegin(), labels.cend(), IsLabel);
}

bool IsPingAddress(const QString &text)
{
    return IsDottedIpv4(text) || IsHostName(text);
}

QString PingAddressRefusal()
{
    return QStringLiteral("IPｱﾄﾞﾚｽ(例 192.168.0.1)またはﾄﾞﾒｲﾝ名(例 www.example.jp)を指定してください。\r\n"
                          "使える文字は半角の英数字、ﾊｲﾌﾝ(-)とﾋﾟﾘｵﾄﾞ(.)だけです。");
}

} // namespace quilvo
