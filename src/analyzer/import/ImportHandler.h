#pragma once
// What the import tells and asks while it runs. The defaults are the
// analyzer's: no progress shown, questions through the prompt seam. A progress
// dialog overrides report(); the CLI answers every question by its policy.
// All calls come on the thread that runs the import.
#include "analyzer/import/LogFileCheck.h"
#include "common/General.h"
#include <QString>

namespace quilvo {

enum class ProgressReply { Continue, CancelRequested };

enum class ImportStep {
    CreateDatabase, // MakeLogMdb
    OpenDatabase,   // opening WWW for loading
    CheckFile,      // ChkLogFile
    OpenFile,
    ReadLine,
    ParseLine, // a malformed or over-long line
    StoreRow,      // a row write, or the commit of a run of rows
    CloseDatabase, // committing the rows of a file
    BuildIndex,    // MakeLogIndex
};

struct ImportFailure {
    ImportStep step;
    QString path;      // the log file; the database file for the database steps
    qint64 lineNumber; // ReadLine, ParseLine, StoreRow: 1-based line of the file; else 0
    QString description;
    int number; // the error's number, 0 when it has none
};

class ImportHandler {
public:
    virtual ~ImportHandler() = default;

    // At each file start (storedInFile 0), after every stored row and after
    // each run of lines read. fileIndex counts every file of the list from 1,
    // skipped ones included; position is the bytes read of the file, 0..length.
    // A cancel request is honoured after the next stored row (confirmCancel).
    virtual ProgressReply report(int fileIndex, int fileCount, const QString &path, qint64 storedInFile,
                                 qint64 position, qint64 length);
    // The rows are stored; the indexes are being built.
    virtual void buildingIndexes();
    // After the stored row that followed a cancel request: true ends the
    // import keeping the stored rows, false goes on.
    virtual bool confirmCancel();
    // path cannot be read: its first line is neither NCSA nor W3C extended
    // (kind IisStandard or Other), or its W3C #Fields lack what a row needs (W3cMissingFields).
    virtual FileCheckResult notNcsa(const QString &path, LogFileKind kind);
    // Retry runs the step again, Ignore goes on with the next step (skips the
    // line or the file; after StoreRow or CloseDatabase no more rows are
    // stored and the import goes on with the rows in the file), Abort ends the
    // import without indexes. The rows committed before are kept either way.
    virtual ErrorAction failed(const ImportFailure &failure);
};

} // namespace quilvo
