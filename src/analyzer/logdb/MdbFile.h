#pragma once
// Saved database files: what kind of file a path holds, and what a loaded
// database holds (its record count and period).
#include "analyzer/logdb/LogSchema.h"
#include <QString>
#include <optional>

namespace quilvo {

// chkMdbType's answer; the stored integers are fixed.
enum class MdbKind : int {
    NotAnalyzerFile = 0, // no table named exactly "WWW"
    StandardFormat = 1,  // a table WWW whose field count is not 8 (14 for the standard-format edition)
    AnalyzerFile = 2,    // a table WWW with 8 fields
};

// Opens path read-only and tells its kind. A file that is not a database at
// all, a truncated one or one overwritten with garbage throws StepError
// (numbered with SQLite's code, so the report names it in Japanese); a file
// held by another writer reads as it was last committed.
MdbKind chkMdbType(const QString &path);

// The refusal of a file of kind NotAnalyzerFile or StandardFormat: the
// title ("読込ｴﾗｰ" / "読込不可") and the text (path, CR LF, the reason), without
// the question the merge appends. Empty for AnalyzerFile.
QString MdbRefusalTitle(MdbKind kind);
QString MdbRefusalText(const QString &path, MdbKind kind);

struct LoadedData {
    qint64 totalRecords = 0;
    std::optional<LogPeriod> period; // unset when the table is empty
};

// TotalRecords and LogPeriod of the database at path (read-only; busy and
// damaged files as chkMdbType; a table WWW without this program's column
// names is file_error::kUnrecognizedDatabase). Throws StepError.
LoadedData ReadLoadedData(const QString &path);

} // namespace quilvo
