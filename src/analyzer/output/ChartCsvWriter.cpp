#include "analyzer/output/ChartCsvWriter.h"
#include "analyzer/output/CsvTextFile.h"
#include "common/General.h"

namespace quilvo {

void WriteChartCsv(const WeekdayHourValues &values, const QString &path, CsvHeadings headings)
{
    CsvTextFile file(path);
    // The chart's lines hold no comma inside a field: split at their commas,
    // they are their fields.
    for (const QString &line : ChartCsvLines(values, headings))
        file.writeLine(line.split(QLatin1Char(',')));
    file.commit();
    ShowMsg(QStringLiteral("出力完了"), path + QStringLiteral(" へ書出しました。"), 40);
}

} // namespace quilvo
