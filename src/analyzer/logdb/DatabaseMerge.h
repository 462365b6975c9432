#pragma once
// Merging saved database files into a new working database (GetLogMdb): the
// first accepted file is copied through SQLite (one consistent snapshot, its
// write-ahead log included), the rows of every later one are inserted with
// ATTACH (its path a bound value; by column name when both tables have this
// program's eight names, by position otherwise), and the indexes are built
// once at the end. The analyzer (progress dialog, questions through the prompt seam) and
// quilvo-cli (its own policy) share it through MergeHandler.
#include "analyzer/logdb/MdbFile.h"
#include "common/General.h"
#include <QString>
#include <QStringList>

namespace quilvo {

enum class MergeStep {
    CheckFile,   // chkMdbType
    CopyFirst,   // the first accepted file copied to the working file
    InsertRows,  // the rows of a later file inserted
    BuildIndex,  // the indexes of the working file
};

struct MergeFailure {
    MergeStep step;
    QString path; // the file being merged; the working file for BuildIndex
    QString description;
    int number; // the error's number, 0 when it has none
};

// What the merge tells and asks; every call comes on the merging thread.
class MergeHandler {
public:
    virtual ~MergeHandler() = default;
    // Before file counter (1..total) is merged (merged false; only for a file
    // that passed the check), and after it is done (merged true; for every
    // file, merged or skipped); true when 中止 was pressed since the last call.
    virtual bool report(int counter, int total, const QString &path, bool merged) = 0;
    // After a cancel request: true stops the merge (the rows merged so far stay).
    virtual bool confirmCancel() = 0;
    // A file of kind NotAnalyzerFile or StandardFormat among several: true stops
    // the merge (as a cancel), false skips the file.
    virtual bool refused(const QString &path, MdbKind kind) = 0;
    // The error report: Retry runs the step again, Ignore skips the file (for
    // BuildIndex: leaves the file without indexes), Abort ends the merge.
    virtual ErrorAction failed(const MergeFailure &failure) = 0;
};

enum class MergeOutcome {
    Completed,     // every file was merged or skipped, at least one merged
    NothingMerged, // no file could be merged: no working file exists
    Cancelled,     // stopped by the user (or a refusal answered Yes); the working file,
                   // when a file was merged, holds the rows merged so far without indexes
    Aborted,       // a failed step was answered Abort; the working file as after a cancel
};

struct MergeResult {
    MergeOutcome outcome = MergeOutcome::Completed;
    int merged = 0; // files merged
};

// Copies the database at source to a new file at target (existing, it must be
// empty) through SQLite, within one read transaction of source: a file another
// program is writing is copied as of one commit, a write-ahead-log file with
// what its log still holds; the copy is in rollback-journal mode. Throws StepError.
void CopyLogDatabase(const QString &source, const QString &target);

// Merges files (two or more paths; one works too) into workingPath, deleted
// first. Never throws: every failure goes through handler.failed.
MergeResult GetLogMdb(const QStringList &files, const QString &workingPath, MergeHandler &handler);

} // namespace quilvo
