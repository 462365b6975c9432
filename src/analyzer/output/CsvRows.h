#pragma once
// The rows of a source written into a CSV file: the loop the result windows'
// CSV output and `quilvo-cli export` share, so that both write the same bytes.
#include "analyzer/tally/WeekdayHourTally.h"
#include <QElapsedTimer>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace quilvo {

class CsvRowSource;
class CsvTextFile;

// The longest time between two questions to keepGoing, in ms: often enough
// for the windows to stay responsive, rarely enough to cost nothing.
inline constexpr qint64 kCsvEventInterval = 30;

enum class CsvRowsEnd { Completed, Stopped };

// done rows of total written so far; false stops the writing.
using CsvKeepGoing = std::function<bool(qint64 done, qint64 total)>;

// Rows handed over one at a time (from a store's visit) written into file,
// asking keepGoing as WriteCsvRows does.
class CsvRowWriter {
public:
    CsvRowWriter(CsvTextFile &file, qint64 total, CsvKeepGoing keepGoing);
    // Writes one row; false when keepGoing answered false after it, so that
    // the rest is left out. Throws StepError.
    bool write(const QStringList &texts);

private:
    CsvTextFile &m_file;
    qint64 m_total;
    CsvKeepGoing m_keepGoing;
    qint64 m_done = 0;
    QElapsedTimer m_sinceAsked;
};

// Rewinds source, writes the heading line (CsvHeadings::With: the captions of
// the visible columns) and then every row into file. keepGoing is asked about
// every kCsvEventInterval ms (not after every row); when it answers false the
// rows written so far stay and the rest is left out. Throws StepError.
CsvRowsEnd WriteCsvRows(CsvRowSource &source, CsvTextFile &file, CsvHeadings headings, const CsvKeepGoing &keepGoing);

} // namespace quilvo
