#pragma once
// GetLogText: the import of log files into a new working database.
// One reading thread per file parses lines while the calling thread stores
// the rows, so both cores work; everything observable (progress, questions,
// cancel after the next stored row) happens on the calling thread, in line order.
#include "analyzer/import/ImportHandler.h"
#include "analyzer/import/LineReader.h"
#include "analyzer/import/LogSpan.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/state/NotExtList.h"
#include "common/ErrorReport.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace quilvo {

class BatchPipe;
class FileReadTask;
class ImportTarget;
class RowBatch;
class RowSink;
struct LogRow;

struct ImportOptions {
    QString databasePath;  // the file made anew (WorkDir + "logN.mdb" in the analyzer), without a target given
    QString utcOffsetText; // "+hhmm" / "-hhmm", the zone the access times are moved into
    NotExtList exclusions;
    LineEnding lineEnding = LineEnding::CrLf;
    // A cancelled import keeps the rows stored (the analyzer), or gives them
    // up and leaves the target as an aborted import leaves it (a server's
    // table as it was).
    bool keepCancelledRows = true;
};

enum class ImportOutcome {
    Completed, // every file was read or skipped, or storing failed and was ignored
    Cancelled, // by the file check or confirmCancel(); the stored rows are kept and indexed (see keepCancelledRows)
    Aborted,   // a failed step was answered Abort; the stored rows are kept, not indexed
};

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Completed;
    qint64 totalRecords = 0; // TotalRecords: rows of the files read to their end (or until storing failed)
    qint64 storedRows = 0;   // every row in the file, a cancelled file's included
    // First and last access time after the index step; nullopt when no row was
    // stored or the step did not run (the caller then keeps its previous LogPeriod).
    std::optional<LogPeriod> period;
};

class ImportDriver {
public:
    // Into a new database file at options.databasePath.
    ImportDriver(ImportOptions options, ImportHandler &handler);
    // Into target, which outlives the driver (options.databasePath is not read).
    ImportDriver(ImportOptions options, ImportTarget &target, ImportHandler &handler);
    ~ImportDriver();
    ImportDriver(const ImportDriver &) = delete;
    ImportDriver &operator=(const ImportDriver &) = delete;

    // Makes the target's store, reads files in list order and ends the target
    // (a file: builds the indexes).
    ImportResult GetLogText(const QStringList &files);
    // An appending import: each file is read as spans says (or not at all) and
    // reported to it once its rows are in the sink; a store failure that is
    // ignored then ends the import as an Abort, as it would leave rows the
    // ledger does not know. spans outlives the driver.
    void setSpanSource(LogSpanSource *spans) { m_spans = spans; }

private:
    // StoreEnded: a failed write was ignored; no more rows are stored, the
    // import goes on with the rows in the file.
    enum class Flow { Next, Cancel, Abort, StoreEnded };
    struct FileState {
        int index;
        int count;
        QString path;
        qint64 stored;      // rows of this file given to the writer and not given up
        qint64 firstRow;    // rows committed before this file
        LogFileKind format; // the lines' format, set by the file check
        std::optional<LogSpanEnd> end; // where the reading ended, when it read to the file's end
    };

    // Where the import goes after the handler's answer to a failure; none on
    // Retry, when the failed work is tried again.
    static std::optional<Flow> AfterFailure(ErrorAction action);
    // Where the import goes after the answer about a file that cannot be
    // read; none on Read, when the file is read.
    static std::optional<Flow> AfterRefusal(FileCheckResult answer);
    StepOutcome runStep(ImportStep step, const QString &path, const std::function<void()> &work);
    // result marked Aborted, the target abandoned (a file: left without indexes).
    ImportResult Aborted(ImportResult result) const;
    Flow readFile(FileState &file);
    // The span of an appending import; none to leave the file unread (flow tells why).
    std::optional<LogSpan> spanOf(FileState &file, Flow &flow);
    Flow recordTaken(const FileState &file);
    Flow readLines(FileState &file, FileReadTask &task);
    Flow storeBatch(FileState &file, const RowBatch &batch);
    Flow storeRow(FileState &file, const LogRow &row, qint64 lineNumber, qint64 position);
    Flow commitFile(FileState &file);
    Flow recoverStore(FileState &file, ImportFailure failure);
    Flow rejectedLine(FileState &file, const RowBatch &batch, std::size_t i);
    // The reading thread stopped at a W3C layout that gives no rows.
    Flow unusableLayout(const FileState &file);
    void report(const FileState &file, qint64 position);

    ImportOptions m_options;
    std::unique_ptr<ImportTarget> m_ownTarget; // the file target of the first constructor
    ImportTarget &m_target;
    ImportHandler &m_handler;
    std::unique_ptr<RowSink> m_writer;
    std::unique_ptr<BatchPipe> m_pipe;
    qint64 m_fileLength = 0;
    bool m_cancelRequested = false;
    LogSpanSource *m_spans = nullptr;
};

} // namespace quilvo
