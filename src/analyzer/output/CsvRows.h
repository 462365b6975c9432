#pragma once
// The rows of a source written into a CSV file: the loop the result windows'
// CSV output and `quilvo-cli export` share, so that both write the same bytes.
#include "analyzer/tally/WeekdayHourTally.h"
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

// Rewinds source, writes the heading line (CsvHeadings::With: the captions of
// the visible columns) and then every row into file. keepGoing is asked about
// every kCsvEventInterval ms (not after every row); when it answers false the
// rows written so far stay and the rest is left out. Throws StepError.
CsvRowsEnd WriteCsvRows(CsvRowSource &source, CsvTextFile &file, CsvHeadings headings, const CsvKeepGoing &keepGoing);

} // namespace quilvo
