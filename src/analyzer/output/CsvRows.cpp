/*
 * Copies rows from a source to a CSV file and lets a callback stop the copying between rows.
 */
#include "analyzer/output/CsvRows.h"
#include "analyzer/output/CsvRowSource.h"
#include "analyzer/output/CsvTextFile.h"
#include <QElapsedTimer>

namespace quilvo {

namespace {

constexpr qint64 kRowsBetweenClockReads = 16;

} // namespace

CsvRowsEnd WriteCsvRows(CsvRowSource &source, CsvTextFile &file, CsvHeadings headings, const CsvKeepGoing &keepGoing)
{
    source.rewind();
    if (headings == CsvHeadings::With)
        file.writeLine(source.headings());
    const qint64 total = source.rowCount();
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    QStringList texts;
    for (qint64 done = 0; source.next(texts);) {
        file.writeLine(texts);
        ++done;
        // The clock is read at rows 16, 32 and so on, so a source with fewer than 16 rows never
        // asks keepGoing.
        if (done % kRowsBetweenClockReads == 0 && sinceAsked.hasExpired(kCsvEventInterval)) {
            if (!keepGoing(done, total))
                return CsvRowsEnd::Stopped;
            sinceAsked.restart();
        }
    }
    return CsvRowsEnd::Completed;
}

} // namespace quilvo
