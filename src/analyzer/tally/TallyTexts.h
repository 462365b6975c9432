#pragma once
// The fixed texts of the tally windows that do not depend on widgets.
#include "analyzer/browse/ViewKind.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/tally/TallyError.h"
#include <QString>
#include <optional>

namespace quilvo {

// "#,##0": 1234567 -> "1,234,567".
QString FormatCount(qint64 count);

// The period line of the tally windows: "yyyy/MM/dd(aaa)～yyyy/MM/dd(aaa) ： N日間";
// the dates are left out while no view period was measured.
QString PeriodLine(const std::optional<LogPeriod> &viewPeriod, int logDayCount);

// The view text of a result caption: "全ｱﾄﾞﾚｽ対象", …, "指定(" siteiIp ")対象",
// "ｱｸｾｽｴﾗｰ対象"; empty for ViewKind::None.
QString TallyViewText(ViewKind kind, const QString &siteiIp);
// URL tally: view text "　[集計対象URL = " rows "個]" (plain number).
QString UrlTallyCaption(ViewKind kind, const QString &siteiIp, qint64 rows);
// Cross tables: view text "　[ " rows as "#,##0" "件]".
QString CrossTallyCaption(ViewKind kind, const QString &siteiIp, qint64 rows);
// The chart's frame: "集計対象：" and "全ｱﾄﾞﾚｽ", …, "指定(" siteiIp ")ｱﾄﾞﾚｽ", …
QString ChartFrameCaption(ViewKind kind, const QString &siteiIp);

// The errors of a tally that reach the user: the cause in Japanese, the
// technical text after it.
// Another program writes to the file longer than a reader waits (technical:
// SQLite's text, number its code).
TallyError FileBusyError(const QString &technical, int number);
// The entries of column's index do not come in its order: the index is damaged.
TallyError IndexOrderError(const QString &column);
// A page of an index that does not read as one (the walk leaves it to SQLite).
TallyError IndexPageError(const QString &what);
// The records changed while a tally read them.
TallyError TableChangedError();

} // namespace quilvo
