#include "analyzer/import/ImportDriver.h"
#include "analyzer/import/BatchPipe.h"
#include "analyzer/import/FileReadTask.h"
#include "analyzer/logdb/FileImportTarget.h"
#include "analyzer/logdb/RowSink.h"
#include <algorithm>
#include <new>
#include <thread>

namespace quilvo {

namespace {

// The error number the error report knows as "out of memory".
constexpr int kOutOfMemory = 7;

// A failure carried over from the reading thread, as the error report shows it.
ImportFailure ReadFailure(const std::exception_ptr &failure, const QString &path, qint64 lineNumber)
{
    try {
        std::rethrow_exception(failure);
    } catch (const StepError &error) {
        return {ImportStep::ReadLine, path, lineNumber, error.description(), error.number()};
    } catch (const std::bad_alloc &) {
        return {ImportStep::ReadLine, path, lineNumber, QStringLiteral("out of memory reading %1").arg(path),
                kOutOfMemory};
    } catch (const std::exception &error) {
        return {ImportStep::ReadLine, path, lineNumber,
                QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(error.what())), 0};
    } catch (...) {
        return {ImportStep::ReadLine, path, lineNumber, QStringLiteral("cannot read %1: unknown error").arg(path), 0};
    }
}

// Runs a task's reading on a worker thread while the object lives. Stopping
// the pipe first lets a reading side blocked on a full pipe leave.
class ReadingThread {
public:
    ReadingThread(FileReadTask &task, BatchPipe &pipe) : m_pipe(pipe), m_thread([&task, &pipe] { task.run(pipe); }) {}
    ~ReadingThread()
    {
        m_pipe.stop();
        m_thread.join();
    }
    ReadingThread(const ReadingThread &) = delete;
    ReadingThread &operator=(const ReadingThread &) = delete;

private:
    BatchPipe &m_pipe;
    std::thread m_thread;
};

} // namespace

ImportDriver::ImportDriver(ImportOptions options, ImportHandler &handler)
    : m_options(std::move(options)), m_ownTarget(std::make_unique<FileImportTarget>(m_options.databasePath)),
      m_target(*m_ownTarget), m_handler(handler), m_pipe(std::make_unique<BatchPipe>())
{
}

ImportDriver::ImportDriver(ImportOptions options, ImportTarget &target, ImportHandler &handler)
    : m_options(std::move(options)), m_target(target), m_handler(handler), m_pipe(std::make_unique<BatchPipe>())
{
}

ImportDriver::~ImportDriver() = default;

ImportResult ImportDriver::GetLogText(const QStringList &files)
{
    ImportResult result;
    m_cancelRequested = false;
    const QString database = m_target.location();
    if (runStep(ImportStep::CreateDatabase, database, [&] { m_target.create(); }) == StepOutcome::Aborted)
        return Aborted(result);
    if (runStep(ImportStep::OpenDatabase, database, [&] { m_writer = m_target.open(); }) == StepOutcome::Aborted)
        return Aborted(result);

    // Without the table nothing can be stored: the files are not read.
    Flow flow = m_writer ? Flow::Next : Flow::StoreEnded;
    for (qsizetype i = 0; i < files.size() && flow == Flow::Next; ++i) {
        FileState file{static_cast<int>(i + 1), static_cast<int>(files.size()), files[i], 0, m_writer->rowsCommitted(),
                       LogFileKind::Ncsa, {}};
        flow = readFile(file);
        // The rows read so far are kept whatever ended the file.
        if (const Flow committed = commitFile(file); committed == Flow::Abort || flow == Flow::Next)
            flow = committed;
        if (m_spans && flow == Flow::StoreEnded)
            flow = Flow::Abort;
        if (flow == Flow::Next && file.end)
            flow = recordTaken(file);
        if (flow == Flow::Next || flow == Flow::StoreEnded)
            result.totalRecords += file.stored;
        result.storedRows += file.stored;
    }
    m_writer.reset();
    if (flow == Flow::Abort)
        return Aborted(result);
    if (flow == Flow::Cancel && !m_options.keepCancelledRows) {
        m_target.abandon();
        result.outcome = ImportOutcome::Cancelled;
        return result;
    }
    result.outcome = flow == Flow::Cancel ? ImportOutcome::Cancelled : ImportOutcome::Completed;
    m_handler.buildingIndexes();
    if (runStep(ImportStep::BuildIndex, database, [&] { result.period = m_target.finish(); }) == StepOutcome::Aborted)
        return Aborted(result);
    return result;
}

ImportResult ImportDriver::Aborted(ImportResult result) const
{
    m_target.abandon();
    result.outcome = ImportOutcome::Aborted;
    return result;
}

std::optional<ImportDriver::Flow> ImportDriver::AfterFailure(ErrorAction action)
{
    switch (action) {
    case ErrorAction::Retry:
        return std::nullopt;
    case ErrorAction::Ignore:
        return Flow::Next;
    case ErrorAction::Abort:
        return Flow::Abort;
    }
    return Flow::Abort;
}

std::optional<ImportDriver::Flow> ImportDriver::AfterRefusal(FileCheckResult answer)
{
    switch (answer) {
    case FileCheckResult::Cancel:
        return Flow::Cancel;
    case FileCheckResult::Skip:
        return Flow::Next;
    case FileCheckResult::Abort:
        return Flow::Abort;
    case FileCheckResult::Read:
        break;
    }
    return std::nullopt;
}

StepOutcome ImportDriver::runStep(ImportStep step, const QString &path, const std::function<void()> &work)
{
    for (;;) {
        try {
            work();
            return StepOutcome::Done;
        } catch (const StepError &error) {
            if (const std::optional<Flow> flow =
                    AfterFailure(m_handler.failed({step, path, 0, error.description(), error.number()})))
                return *flow == Flow::Abort ? StepOutcome::Aborted : StepOutcome::Skipped;
        }
    }
}

std::optional<LogSpan> ImportDriver::spanOf(FileState &file, Flow &flow)
{
    std::optional<LogSpan> span = LogSpan{};
    flow = Flow::Next;
    if (!m_spans)
        return span;
    const StepOutcome planned = runStep(ImportStep::CheckFile, file.path, [&] { span = m_spans->spanOf(file.path); });
    if (planned == StepOutcome::Aborted)
        flow = Flow::Abort;
    return planned == StepOutcome::Done ? span : std::nullopt;
}

ImportDriver::Flow ImportDriver::recordTaken(const FileState &file)
{
    const StepOutcome recorded =
        runStep(ImportStep::CloseDatabase, m_target.location(), [&] { m_spans->taken(file.path, *file.end); });
    // A file whose lines the ledger does not know must not keep its rows.
    return recorded == StepOutcome::Done ? Flow::Next : Flow::Abort;
}

ImportDriver::Flow ImportDriver::readFile(FileState &file)
{
    Flow skipped = Flow::Next;
    const std::optional<LogSpan> span = spanOf(file, skipped);
    if (!span)
        return skipped;
    if (const std::optional<Flow> refused = AfterRefusal(ChkLogFile(file.path, m_handler, &file.format)))
        return *refused;
    std::unique_ptr<LineReader> reader;
    const StepOutcome opened = runStep(ImportStep::OpenFile, file.path, [&] {
        reader = std::make_unique<LineReader>(file.path, m_options.lineEnding);
        if (span->holdBackHalfLine)
            reader->holdBackHalfLine();
        // A W3C line is read by the directives above it: those before the span are read again, for them only.
        if (file.format != LogFileKind::W3cExtended)
            reader->skipTo(span->startOffset, span->startLine);
    });
    if (opened != StepOutcome::Done)
        return opened == StepOutcome::Aborted ? Flow::Abort : Flow::Next;
    m_fileLength = reader->length();
    report(file, 0);
    FileReadTask task(std::move(reader), FileLineParser(file.format, m_options.utcOffsetText, m_options.exclusions));
    if (file.format == LogFileKind::W3cExtended)
        task.skipRowsThrough(span->startLine);
    const Flow flow = readLines(file, task);
    if (flow == Flow::Next && m_spans)
        file.end = LogSpanEnd{task.reader().position(), task.reader().lineNumber(), task.reader().lastLineStart()};
    // A cancel requested after the file's last stored row ends the import
    // at the file's end, without a question.
    return flow == Flow::Next && m_cancelRequested ? Flow::Cancel : flow;
}

// Stores what the reading thread parses; after a read error the handler
// decides whether the read is tried again, the rest of the file skipped or
// the import aborted.
ImportDriver::Flow ImportDriver::readLines(FileState &file, FileReadTask &task)
{
    for (;;) {
        m_pipe->reset();
        {
            ReadingThread thread(task, *m_pipe);
            while (RowBatch *batch = m_pipe->takeFull()) {
                const Flow flow = storeBatch(file, *batch);
                const qint64 position = batch->endPosition;
                m_pipe->giveBack(batch);
                if (flow != Flow::Next)
                    return flow;
                report(file, position);
            }
        }
        if (!task.failure())
            return Flow::Next;
        if (const std::optional<Flow> flow = AfterFailure(
                m_handler.failed(ReadFailure(task.failure(), file.path, task.reader().lineNumber() + 1))))
            return *flow;
    }
}

ImportDriver::Flow ImportDriver::storeBatch(FileState &file, const RowBatch &batch)
{
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const RowBatch::Entry &entry = batch.entry(i);
        const Flow flow = entry.kind == RowBatch::Kind::Row
                              ? storeRow(file, batch.row(i), entry.lineNumber, entry.position)
                          : entry.kind == RowBatch::Kind::UnusableLayout ? unusableLayout(file)
                                                                         : rejectedLine(file, batch, i);
        if (flow != Flow::Next)
            return flow;
    }
    return Flow::Next;
}

ImportDriver::Flow ImportDriver::storeRow(FileState &file, const LogRow &row, qint64 lineNumber, qint64 position)
{
    try {
        m_writer->append(row);
    } catch (const StepError &error) {
        const Flow flow =
            recoverStore(file, {ImportStep::StoreRow, file.path, lineNumber, error.description(), error.number()});
        if (flow != Flow::Next)
            return flow;
    }
    file.stored = m_writer->rowsCommitted() + m_writer->rowsPending() - file.firstRow;
    report(file, position);
    if (!m_cancelRequested)
        return Flow::Next;
    if (m_handler.confirmCancel())
        return Flow::Cancel;
    m_cancelRequested = false;
    return Flow::Next;
}

ImportDriver::Flow ImportDriver::commitFile(FileState &file)
{
    try {
        m_writer->commit();
        return Flow::Next;
    } catch (const StepError &error) {
        return recoverStore(file,
                            {ImportStep::CloseDatabase, m_target.location(), 0, error.description(), error.number()});
    }
}

// One question per failed write, however many rows follow: Retry writes
// every row not yet committed again, Ignore and Abort give them up and keep
// the rows committed before, so the counts match the file.
ImportDriver::Flow ImportDriver::recoverStore(FileState &file, ImportFailure failure)
{
    for (;;) {
        const std::optional<Flow> flow = AfterFailure(m_handler.failed(failure));
        if (!flow) {
            try {
                m_writer->commit();
                return Flow::Next;
            } catch (const StepError &error) {
                failure.description = error.description();
                failure.number = error.number();
                continue;
            }
        }
        m_writer->dropPending();
        file.stored = m_writer->rowsCommitted() - file.firstRow;
        return *flow == Flow::Abort ? Flow::Abort : Flow::StoreEnded;
    }
}

// A line the reading thread could not turn into a row. Retry parses it again
// (an over-long line was not kept, so its question is simply asked again).
ImportDriver::Flow ImportDriver::rejectedLine(FileState &file, const RowBatch &batch, std::size_t i)
{
    const RowBatch::Entry &entry = batch.entry(i);
    const bool kept = entry.kind == RowBatch::Kind::Malformed;
    QString reason = kept ? QString::fromUtf8(batch.malformedReason(i))
                          : QStringLiteral("line longer than %1 bytes").arg(LineReader::kDefaultMaxLine);
    for (;;) {
        if (const std::optional<Flow> flow =
                AfterFailure(m_handler.failed({ImportStep::ParseLine, file.path, entry.lineNumber, reason, 0})))
            return *flow;
        // A W3C line is read by the #Fields above it, which the reading thread
        // has passed; parsing it again would give the same answer, so Retry asks again.
        if (!kept || file.format != LogFileKind::Ncsa)
            continue;
        LogLineParser parser(m_options.utcOffsetText, m_options.exclusions);
        try {
            if (parser.GetWebItem(batch.malformedLine(i)) == LogLineParser::Result::Excluded)
                return Flow::Next;
            return storeRow(file, parser.row(), entry.lineNumber, entry.position);
        } catch (const LineError &error) {
            reason = QString::fromUtf8(error.what());
        }
    }
}

// Asked as a file whose first #Fields gives no rows: the rows stored before
// the layout stay, the lines after it are not read.
ImportDriver::Flow ImportDriver::unusableLayout(const FileState &file)
{
    return AfterRefusal(m_handler.notNcsa(file.path, LogFileKind::W3cMissingFields)).value_or(Flow::Next);
}

void ImportDriver::report(const FileState &file, qint64 position)
{
    if (m_handler.report(file.index, file.count, file.path, file.stored, std::min(position, m_fileLength),
                         m_fileLength) == ProgressReply::CancelRequested)
        m_cancelRequested = true;
}

} // namespace quilvo
