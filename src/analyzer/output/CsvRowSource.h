#pragma once
// The rows a CSV writer reads: the shown texts of a result window's visible
// columns, row by row in the window's order.
#include <QStringList>

namespace quilvo {

class CsvRowSource {
public:
    virtual ~CsvRowSource() = default;

    // Goes back before the first row, so that a write retried after an error
    // starts over. Throws StepError.
    virtual void rewind() = 0;
    // The captions of the visible columns, in column order. Valid after rewind().
    virtual QStringList headings() const = 0;
    // The number of rows the source gives (for the progress shown).
    virtual qint64 rowCount() const = 0;
    // The next row's texts, one per visible column; false past the last row.
    // Throws StepError.
    virtual bool next(QStringList &texts) = 0;
};

} // namespace quilvo
