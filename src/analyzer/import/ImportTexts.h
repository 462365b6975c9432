#pragma once
// Texts of the log-file open command, shared with the list windows: counts,
// the record count of status panel 1 and the proposed save file name.
#include "analyzer/logdb/LogSchema.h"
#include <QString>
#include <optional>

namespace quilvo {

// A count formatted "#,##0" (1234567 → "1,234,567").
QString CountText(qint64 count);

// Status panel 1 after an import: PeriodCaption + "総ﾚｺｰﾄﾞ数 " + count + "件";
// without a period (nothing stored) the count alone.
QString RecordCountText(const std::optional<LogPeriod> &period, qint64 totalRecords);

// directory + the file name part of logPath with its first ".log" (any case)
// and everything after it replaced by ".mdb"; a name without ".log" gets
// ".mdb" appended. directory carries its trailing separator.
QString ProposedSaveFileName(const QString &directory, const QString &logPath);

} // namespace quilvo
