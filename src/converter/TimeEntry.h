#pragma once
// The processing-time entry: what counts as a time, the W3C rule, the next date.
#include "converter/ConversionTypes.h"
#include <QDateTime>
#include <QString>
#include <optional>

namespace quilvo {

inline const QString kTimeEntryMessage = QStringLiteral("ここには時刻を入力してください。");
inline const QString kDefaultTimeEntry = QStringLiteral("3:00");
inline const QString kW3cTimeEntry = QStringLiteral("9:30");
inline const QString kW3cToolTip = QStringLiteral("W3C拡張形式の場合は午前9時以降にして下さい．");

// The time of a valid entry: "h:mm" or "h:mm:ss" (hours 0-23, one or two
// digits each), optionally after a date "yyyy/m/d" or "yyyy-m-d" and a blank;
// nullopt for anything else (25:00, "3" without a colon, a date alone).
std::optional<QTime> ParseTimeEntry(const QString &text);
// A time as the entry shows it: "3:00" (seconds shown only when not 0).
QString TimeEntryText(const QTime &time);

// What ChkW3CTime leaves in the entry and its tooltip.
struct W3cTimeRule {
    QString entryText;
    QString toolTip;
};
// frmConv.ChkW3CTime for the selection of the IIS4 list (-1 none): t is the
// entry's time when valid, else convTime. A W3C type moves t before 9:00 to
// "9:30" and sets the tooltip; any other selection moves t from 9:00 on to
// "3:00" and clears it. The entry otherwise stays as typed.
W3cTimeRule ChkW3CTime(int iis4Selection, const QString &entryText, const QTime &convTime);

// Today when now is not later than today + time, else tomorrow.
QDate NextProcessingDate(const QDateTime &now, const QTime &time);
// ShowNextDate's label: "次回処理日：yy/MM/dd".
QString NextDateText(const QDateTime &now, const QTime &time);

} // namespace quilvo
