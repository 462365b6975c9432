/*
 * Formats the panel text from a name and a byte count; the path overload takes both from the file
 * and passes them on.
 */
#include "analyzer/state/SaveFileText.h"
#include "common/General.h"
#include <QFileInfo>

namespace quilvo {
namespace {
constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * 1024;

QString SizeText(qint64 bytes)
{
    // Whole division drops the remainder, so 2047 bytes show as "1K".
    if (bytes < kMiB)
        return QString::number(bytes / kKiB) + QLatin1Char('K');
    const float mib = RoundDigits(float(double(bytes) / double(kMiB)), 1);
    // One decimal is always written, so 1048576 bytes first give "1.0" and the cut leaves "1".
    QString text = QString::number(double(mib), 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text + QLatin1Char('M');
}
} // namespace

QString SaveFileText(const QString &fileName, qint64 bytes)
{
    return QStringLiteral("保存ﾌｧｲﾙ名：") + fileName + QStringLiteral("（") + SizeText(bytes) +
           QStringLiteral("ﾊﾞｲﾄ）");
}

QString SaveFileText(const QString &path)
{
    const QFileInfo info(path);
    return SaveFileText(PathPart(path, PathMode::FileName), info.exists() ? info.size() : 0);
}

QString NoSaveFileText()
{
    return QStringLiteral("保存ﾌｧｲﾙ名：*****");
}

} // namespace quilvo
