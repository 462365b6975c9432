#pragma once
// WriteGridCsv: the rows of a result window's grid into a CSV file, with the
// questions the user answers (through the prompt seam) and the progress the
// window shows (through a CsvWriteMonitor).
#include "analyzer/output/CsvRows.h"
#include "common/Platform.h"
#include <QString>

namespace quilvo {

class CsvRowSource;

// The window side of a long write. GUI thread only.
class CsvWriteMonitor {
public:
    virtual ~CsvWriteMonitor() = default;
    // Shows done of total rows, lets pending events run and tells whether
    // the output-cancel request (Esc) was set since the last call, clearing it.
    virtual bool poll(qint64 done, qint64 total) = 0;
    // The write has ended (completed, stopped or failed): the progress goes.
    virtual void finish() = 0;
};

enum class GridCsvEnd { NoData, Completed, Stopped };

// An empty source: "出力不可" and no file. Otherwise the busy pointer while
// the file at path is written (replacing it) by WriteCsvRows; a cancel
// request asks "出力を中止しますか？" (Yes keeps the rows written so far and
// stops). Then "出力完了" asks whether to open the file, which open does
// ("ｴﾗｰ" when it has gone meanwhile or no program opens it). Throws StepError for a file or database
// error before the file is complete; the target is then left as it was.
GridCsvEnd WriteGridCsv(CsvRowSource &source, const QString &path, CsvHeadings headings, CsvWriteMonitor &monitor,
                        const ShellOpener &open);

} // namespace quilvo
