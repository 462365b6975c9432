/*
 * Turns the text of the processing-time entry into a time and works out what follows from it.
 * ParseTimeEntry decides what is valid; ChkW3CTime builds on it and falls back to a given time,
 * while the date functions take a time already parsed. No state is kept between calls.
 */
#include "converter/TimeEntry.h"

#include <QRegularExpression>

namespace quilvo {
namespace {

const QTime kMorningLimit{9, 0};

QTime toSecond(const QTime &time)
{
    return QTime(time.hour(), time.minute(), time.second());
}

} // namespace

std::optional<QTime> ParseTimeEntry(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(?:(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})\\s+)?(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A date in front is checked, so 30 February fails the whole entry, but then dropped: the
    // result is the time alone.
    if (match.hasCaptured(1) &&
        !QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()).isValid())
        return std::nullopt;
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.hasCaptured(6) ? match.captured(6).toInt() : 0);
    // The pattern limits just the digits; QTime turns down 24:00 or 12:60.
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString TimeEntryText(const QTime &time)
{
    return time.toString(time.second() == 0 ? QStringLiteral("H:mm") : QStringLiteral("H:mm:ss"));
}

W3cTimeRule ChkW3CTime(int iis4Selection, const QString &entryText, const QTime &convTime)
{
    const QTime t = ParseTimeEntry(entryText).value_or(convTime);
    // 9:00 itself counts as morning: a W3C type keeps "9:00", any other type turns it into "3:00".
    if (IsW3cType(VerType::Iis4, iis4Selection))
        return {t < kMorningLimit ? kW3cTimeEntry : entryText, kW3cToolTip};
    return {t >= kMorningLimit ? kDefaultTimeEntry : entryText, QString()};
}

QDate NextProcessingDate(const QDateTime &now, const QTime &time)
{
    // Both sides are cut to whole seconds: with a time of 3:00, 3:00:00.500 still gives today and
    // 3:00:01 tomorrow.
    const QDateTime second(now.date(), toSecond(now.time()));
    return second > QDateTime(now.date(), toSecond(time)) ? now.date().addDays(1) : now.date();
}

QString NextDateText(const QDateTime &now, const QTime &time)
{
    return QStringLiteral("次回処理日：") + NextProcessingDate(now, time).toString(QStringLiteral("yy/MM/dd"));
}

} // namespace quilvo
