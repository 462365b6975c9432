#include "analyzer/output/GridCsvWriter.h"
#include "analyzer/output/CsvRowSource.h"
#include "analyzer/output/CsvTextFile.h"
#include "common/BusyPointer.h"
#include "common/General.h"
#include "common/OpenOrReport.h"
#include <memory>

namespace quilvo {

namespace {

constexpr int kStopOk = 10;
constexpr int kQuestionYesNo = 24;
constexpr int kInformationOk = 40;

void FinishMonitor(CsvWriteMonitor *monitor)
{
    monitor->finish();
}

} // namespace

GridCsvEnd WriteGridCsv(CsvRowSource &source, const QString &path, CsvHeadings headings, CsvWriteMonitor &monitor,
                        const ShellOpener &open)
{
    if (source.rowCount() == 0) {
        ShowMsg(QStringLiteral("出力不可"), QStringLiteral("ﾃﾞｰﾀが１件もありません。"), kInformationOk);
        return GridCsvEnd::NoData;
    }
    CsvRowsEnd end = CsvRowsEnd::Completed;
    {
        const BusyPointer busy;
        const std::unique_ptr<CsvWriteMonitor, decltype(&FinishMonitor)> finish(&monitor, &FinishMonitor);
        CsvTextFile file(path);
        end = WriteCsvRows(source, file, headings, [&monitor](qint64 done, qint64 total) {
            return !monitor.poll(done, total) ||
                   ShowMsg(QStringLiteral("確認"), QStringLiteral("出力を中止しますか？"), kQuestionYesNo) != Yes;
        });
        file.commit();
    }
    if (ShowMsg(QStringLiteral("出力完了"), path + QStringLiteral(" へ書出しました。\r\nファイルを開きますか？"),
                kQuestionYesNo) == Yes) {
        if (FileExists(path))
            OpenOrReport(open, path);
        else
            ShowMsg(QStringLiteral("ｴﾗｰ"), path + QStringLiteral("が見つかりません。"), kStopOk);
    }
    return end == CsvRowsEnd::Stopped ? GridCsvEnd::Stopped : GridCsvEnd::Completed;
}

} // namespace quilvo
