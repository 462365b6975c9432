#pragma once
// The reading side of the import of one file: lines by the line-ending mode,
// spaces trimmed, blank lines skipped, each line parsed, the rows to store
// handed over in batches. Runs on a worker thread; owns its reader and parser.
#include "analyzer/import/BatchPipe.h"
#include "analyzer/import/FileLineParser.h"
#include "analyzer/import/LineReader.h"
#include <exception>
#include <memory>

namespace quilvo {

class FileReadTask {
public:
    FileReadTask(std::unique_ptr<LineReader> reader, FileLineParser parser);

    // Fills batches until the end of the file, a line of one NUL (which ends
    // the file), a failure or the pipe's stop; then finishes the pipe.
    // After a failure, run() again retries the read.
    void run(BatchPipe &pipe);
    // Lines up to line number line (taken before) give no rows; their
    // directives are still read, for the lines after them.
    void skipRowsThrough(qint64 line) { m_skipThrough = line; }

    // What ended the last run() early (StepError, std::bad_alloc, ...), for
    // the calling thread to report; an exception must not leave its thread.
    std::exception_ptr failure() const { return m_failure; }
    const LineReader &reader() const { return *m_reader; }

private:
    // False when the line ends the file (a NUL line, a W3C layout that gives no rows).
    bool take(RowBatch &batch, LineReader::Next next, std::string_view line);

    std::unique_ptr<LineReader> m_reader;
    FileLineParser m_parser;
    std::exception_ptr m_failure;
    qint64 m_skipThrough = 0;
};

// The line without the spaces around it (spaces only, as the log's fields are
// separated by spaces and a tab belongs to the line).
std::string_view TrimSpaces(std::string_view line);

} // namespace quilvo
