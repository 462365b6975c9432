#pragma once
// Texts and rules of a log list window that need no window: the caption's
// count tail, status panel 1, which columns show, how grid values read.
#include "analyzer/browse/ViewKind.h"
#include "analyzer/logdb/LogSchema.h"
#include "common/General.h"
#include <QString>
#include <QVariant>
#include <optional>

namespace quilvo {

// caption with everything from its first "：" replaced by
// "：抽出件数 #,##0件" (appended when it holds no "：").
QString CaptionWithCount(const QString &caption, qint64 count);

// Status panel 1 of an active list window: PeriodCaption of the log period,
// "総ﾚｺｰﾄﾞ数 " total "件 ／ 抽出件数 " count "件（" description "）".
QString ListStatusText(const std::optional<LogPeriod> &logPeriod, qint64 totalRecords, qint64 count,
                       const QString &description);

// "選択情報のみ" ticked or not.
enum class ColumnSelection { All, SelectedOnly };

// Whether grid column 0..7 is shown: every column while all are asked for,
// else the displayed fields, plus the status column (4) of the access-error view.
bool ColumnShown(int column, ColumnSelection selection, const DisplayedFieldFlags &displayed, ViewKind kind);

// The URL column, which takes whatever width the other columns leave.
inline constexpr int kUrlColumn = 6;

// A long but typical shown value of grid column 0..7 (empty outside), by
// which a column without a remembered width is sized.
QString ColumnSampleText(int column);

// A value as the grid shows it (and the CSV writer writes it): integers
// "#,##0", access times "yyyy/MM/dd HH:mm:ss", null empty, other text as is.
QString GridValueText(const QVariant &value);

} // namespace quilvo
