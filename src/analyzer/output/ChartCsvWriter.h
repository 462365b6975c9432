#pragma once
// WriteChartCsv: the weekday and hour values of the chart window into a CSV
// file, 7 + 1 + 24 lines (34 with the two heading lines).
#include "analyzer/tally/WeekdayHourTally.h"
#include <QString>

namespace quilvo {

// Writes the file at path (replacing it) and tells "出力完了". Throws
// StepError before the file is complete; the target is then left as it was.
void WriteChartCsv(const WeekdayHourValues &values, const QString &path, CsvHeadings headings);

} // namespace quilvo
