/*
 * Reads lines on the worker thread and packs rows and rejected lines into batches for the storing
 * side. Rejected lines travel in the same order as the rows, so the storing side can ask about
 * them in their place. A read failure is kept for the caller, after the lines before it are handed
 * over.
 */
#include "analyzer/import/FileReadTask.h"

namespace quilvo {

std::string_view TrimSpaces(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // For "  a b " first is 2 and the last non-space 4, so 3 characters remain: "a b".
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

FileReadTask::FileReadTask(std::unique_ptr<LineReader> reader, FileLineParser parser)
    : m_reader(std::move(reader)), m_parser(std::move(parser))
{
}

void FileReadTask::run(BatchPipe &pipe)
{
    m_failure = nullptr;
    RowBatch *batch = pipe.takeEmpty();
    try {
        bool more = true;
        while (batch && more) {
            std::string_view line;
            const LineReader::Next next = m_reader->next(line);
            more = next != LineReader::Next::End && take(*batch, next, line);
            batch->endPosition = m_reader->progressPosition();
            if (more && batch->full()) {
                pipe.pushFull(batch);
                batch = pipe.takeEmpty();
            }
        }
    } catch (...) {
        m_failure = std::current_exception();
    }
    // The last batch goes out even when partly filled or after a failure, so its rows are not
    // lost.
    if (batch)
        pipe.pushFull(batch);
    // Needed on every way out: without it takeFull would wait for ever.
    pipe.finish();
}

bool FileReadTask::take(RowBatch &batch, LineReader::Next next, std::string_view line)
{
    ++batch.linesRead;
    const qint64 number = m_reader->lineNumber();
    const qint64 position = m_reader->progressPosition();
    // With 100 lines taken before, a "#Fields" line at 40 is still parsed while a data line at 41
    // is dropped.
    if (number <= m_skipThrough && (next == LineReader::Next::TooLong || TrimSpaces(line).substr(0, 1) != "#"))
        return true;
    if (next == LineReader::Next::TooLong) {
        batch.addTooLong(number, position);
        return true;
    }
    line = TrimSpaces(line);
    if (line.empty())
        return true;
    // The explicit length matters: without it the view would end at the NUL and be empty.
    if (line == std::string_view("\0", 1))
        return false;
    try {
        if (const LogRow *row = m_parser.parse(line))
            batch.addRow(*row, number, position);
    } catch (const W3cLayoutError &) {
        // One question for the file, not one per line: reading ends here.
        batch.addUnusableLayout(number, position);
        return false;
    } catch (const LineError &error) {
        batch.addMalformed(line, error.what(), number, position);
    }
    return true;
}

} // namespace quilvo
