/*
 * Composes the texts a list window shows and decides which columns appear, without touching any
 * widget. The functions keep no state between calls apart from constant tables and patterns, and
 * GridValueText relies on the strict format test above it to tell access times from other text.
 */
#include "analyzer/browse/ListWindowText.h"
#include "analyzer/import/ImportTexts.h"
#include "analyzer/import/StatusText.h"
#include <QRegularExpression>
#include <array>

namespace quilvo {

namespace {

constexpr int kStatusColumn = 4;

// The stored form of 接続日時 ("YYYY-MM-DD HH:MM:SS").
bool IsStoredAccessTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    // The length test is needed because "$" also matches before a final line break.
    return text.size() == 19 && pattern.match(text).hasMatch();
}

} // namespace

// With a count of 1234, "一覧：全件" becomes "一覧：抽出件数 1,234件".
QString CaptionWithCount(const QString &caption, qint64 count)
{
    const qsizetype colon = caption.indexOf(QStringLiteral("："));
    const QString head = colon < 0 ? caption : caption.left(colon);
    return head + QStringLiteral("：抽出件数 ") + CountText(count) + QStringLiteral("件");
}

QString ListStatusText(const std::optional<LogPeriod> &logPeriod, qint64 totalRecords, qint64 count,
                       const QString &description)
{
    return RecordCountText(logPeriod, totalRecords) + QStringLiteral(" ／ 抽出件数 ") + CountText(count) +
           QStringLiteral("件（") + description + QStringLiteral("）");
}

bool ColumnShown(int column, ColumnSelection selection, const DisplayedFieldFlags &displayed, ViewKind kind)
{
    if (selection == ColumnSelection::All)
        return true;
    // Comes before the flags, so the status shows in the error view even when the user has not
    // selected it.
    if (kind == ViewKind::AccessErrors && column == kStatusColumn)
        return true;
    return column >= 0 && column < int(displayed.size()) && displayed[size_t(column)];
}

QString ColumnSampleText(int column)
{
    static const std::array<QString, 8> samples{
        QStringLiteral("255.255.255.255"),
        QStringLiteral("administrator"),
        QStringLiteral("2000/00/00 00:00:00"),
        QStringLiteral("00,000,000"),
        QString::fromUtf8(StatusText("404")),
        QStringLiteral("PROPFIND"),
        QStringLiteral("/twiki/bin/view/Main/WebHome/0000"),
        QStringLiteral("name=value&name=value"),
    };
    return column >= 0 && column < int(samples.size()) ? samples[size_t(column)] : QString();
}

QString GridValueText(const QVariant &value)
{
    // Must precede the type switch: a null integer would otherwise read as 0.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return CountText(value.toLongLong());
    default:
        break;
    }
    QString text = value.toString();
    if (IsStoredAccessTime(text)) {
        // Only the date separators change: "2004-01-31 08:05:00" becomes "2004/01/31 08:05:00".
        text[4] = QLatin1Char('/');
        text[7] = QLatin1Char('/');
    }
    return text;
}

} // namespace quilvo
