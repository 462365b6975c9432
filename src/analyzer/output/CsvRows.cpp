#include "analyzer/output/CsvRows.h"
#include "analyzer/output/CsvRowSource.h"
#include "analyzer/output/CsvTextFile.h"

namespace quilvo {

namespace {

constexpr qint64 kRowsBetweenClockReads = 16;

} // namespace

CsvRowWriter::CsvRowWriter(CsvTextFile &file, qint64 total, CsvKeepGoing keepGoing)
    : m_file(file), m_total(total), m_keepGoing(std::move(keepGoing))
{
    m_sinceAsked.start();
}

bool CsvRowWriter::write(const QStringList &texts)
{
    m_file.writeLine(texts);
    ++m_done;
    if (m_done % kRowsBetweenClockReads == 0 && m_sinceAsked.hasExpired(kCsvEventInterval)) {
        if (!m_keepGoing(m_done, m_total))
            return false;
        m_sinceAsked.restart();
    }
    return true;
}

CsvRowsEnd WriteCsvRows(CsvRowSource &source, CsvTextFile &file, CsvHeadings headings, const CsvKeepGoing &keepGoing)
{
    source.rewind();
    if (headings == CsvHeadings::With)
        file.writeLine(source.headings());
    CsvRowWriter writer(file, source.rowCount(), keepGoing);
    QStringList texts;
    while (source.next(texts)) {
        if (!writer.write(texts))
            return CsvRowsEnd::Stopped;
    }
    return CsvRowsEnd::Completed;
}

} // namespace quilvo
