/*
 * Builds the captions, count and period texts and the error values of the tally windows, from the
 * arguments alone and with no state kept. ViewName is the shared source of the view's name:
 * TallyViewText adds the suffix for result captions, on which both table captions build, while
 * ChartFrameCaption puts a prefix before it. The error builders pair a Japanese message for the
 * user with a technical text.
 */
#include "analyzer/tally/TallyTexts.h"
#include "analyzer/browse/PeriodSelection.h"

namespace quilvo {

namespace {

// "全ｱﾄﾞﾚｽ", …; the specified view names its pattern; empty for None.
QString ViewName(ViewKind kind, const QString &siteiIp, const QString &addressWord)
{
    switch (kind) {
    case ViewKind::AllAddresses:
        return QStringLiteral("全ｱﾄﾞﾚｽ");
    case ViewKind::PrivateAddresses:
        return QStringLiteral("ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ");
    case ViewKind::GlobalAddresses:
        return QStringLiteral("ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽ");
    case ViewKind::SpecifiedAddress:
        // addressWord is used in this case alone, since the other address views carry the word in
        // their names.
        return QStringLiteral("指定(") + siteiIp + QLatin1Char(')') + addressWord;
    case ViewKind::AccessErrors:
        return QStringLiteral("ｱｸｾｽｴﾗｰ");
    case ViewKind::None:
        break;
    }
    return {};
}

} // namespace

QString FormatCount(qint64 count)
{
    // The sign is kept out of the grouping, or -123456 would come out as -,123,456.
    QString digits = QString::number(count < 0 ? -count : count);
    // Works from the right, so an insertion leaves the positions still to come unmoved: 1234567
    // gets commas at 4 and then 1; 100 starts at 0 and gets none.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return count < 0 ? QLatin1Char('-') + digits : digits;
}

QString PeriodLine(const std::optional<LogPeriod> &viewPeriod, int logDayCount)
{
    const QString dates = viewPeriod ? LogPeriodLabel(*viewPeriod) : QString();
    return dates + QStringLiteral(" ： ") + QString::number(logDayCount) + QStringLiteral("日間");
}

QString TallyViewText(ViewKind kind, const QString &siteiIp)
{
    // Without this the suffix would stand alone as a view.
    if (kind == ViewKind::None)
        return {};
    return ViewName(kind, siteiIp, QString()) + QStringLiteral("対象");
}

QString UrlTallyCaption(ViewKind kind, const QString &siteiIp, qint64 rows)
{
    return TallyViewText(kind, siteiIp) + QStringLiteral("　[集計対象URL = ") + QString::number(rows) +
           QStringLiteral("個]");
}

QString CrossTallyCaption(ViewKind kind, const QString &siteiIp, qint64 rows)
{
    return TallyViewText(kind, siteiIp) + QStringLiteral("　[ ") + FormatCount(rows) + QStringLiteral("件]");
}

QString ChartFrameCaption(ViewKind kind, const QString &siteiIp)
{
    return QStringLiteral("集計対象：") + ViewName(kind, siteiIp, QStringLiteral("ｱﾄﾞﾚｽ"));
}

TallyError FileBusyError(const QString &technical, int number)
{
    return TallyError(
        QStringLiteral("ほかのﾌﾟﾛｸﾞﾗﾑがﾌｧｲﾙに書き込んでいるため、集計できません。書き込みが終わってからやり直してください。"),
        technical, number);
}

TallyError IndexOrderError(const QString &column)
{
    return TallyError(QStringLiteral("ﾌｧｲﾙの索引「%1」が壊れているため、集計できません。").arg(column),
                      QStringLiteral("the index %1 was not walked in its order").arg(column));
}

TallyError IndexPageError(const QString &what)
{
    return TallyError(QStringLiteral("ﾌｧｲﾙの索引が壊れているため、読み取ることができません。"),
                      QStringLiteral("the index cannot be read from the file: %1").arg(what));
}

TallyError TableChangedError()
{
    return TallyError(QStringLiteral("集計中にﾌｧｲﾙの内容が変わったため、集計できません。やり直してください。"),
                      QStringLiteral("the table WWW changed while it was read"));
}

} // namespace quilvo
