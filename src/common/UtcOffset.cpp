/*
 * Formats the system zone's standard offset as signed hhmm text, going through a bias whose sign
 * is opposite.
 */
#include "common/UtcOffset.h"

#include <QDateTime>
#include <QTimeZone>
#include <cstdlib>

namespace quilvo {

QString UtcOffsetTextFromBias(int biasMinutes)
{
    const int size = std::abs(biasMinutes);
    const QLatin1Char zero('0');
    return QStringLiteral("%1%2%3")
        .arg(biasMinutes < 0 ? QLatin1Char('+') : QLatin1Char('-'))
        .arg(size / 60, 2, 10, zero)
        .arg(size % 60, 2, 10, zero);
}

QString SetUtcOffset()
{
    const int eastSeconds = QTimeZone::systemTimeZone().standardTimeOffset(QDateTime::currentDateTime());
    // 32400 seconds east become a bias of -540, which gives "+0900".
    return UtcOffsetTextFromBias(-eastSeconds / 60);
}

} // namespace quilvo
