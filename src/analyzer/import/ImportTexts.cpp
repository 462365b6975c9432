/*
 * Builds the display texts for record counts and the file name proposed for saving an imported
 * log.
 */
#include "analyzer/import/ImportTexts.h"
#include "common/General.h"
#include <QLocale>

namespace quilvo {

QString CountText(qint64 count)
{
    // The fixed English locale groups with commas whatever the system's locale is.
    return QLocale(QLocale::English).toString(count);
}

QString RecordCountText(const std::optional<LogPeriod> &period, qint64 totalRecords)
{
    const QString caption = period ? PeriodCaption(period->first, period->last) : QString();
    return caption + QStringLiteral("総ﾚｺｰﾄﾞ数 ") + CountText(totalRecords) + QStringLiteral("件");
}

QString ProposedSaveFileName(const QString &directory, const QString &logPath)
{
    QString name = PathPart(logPath, PathMode::FileName);
    // The first match cuts the name, so "a.log.1.log" becomes "a.mdb".
    const qsizetype dot = name.indexOf(QLatin1String(".log"), 0, Qt::CaseInsensitive);
    if (dot >= 0)
        name.truncate(dot);
    return directory + name + QStringLiteral(".mdb");
}

} // namespace quilvo
