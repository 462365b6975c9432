#pragma once
// The log table WWW: eight columns in fixed order, three single-column indexes.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace quilvo {

// Column names of WWW in column order (positions 0..7 index DisplayedFields).
const QStringList &LogColumnNames();

// The columns with an index of their own (each index is named after its column).
const QStringList &IndexedColumnNames();

// First and last access time of the loaded data (local time, no zone).
struct LogPeriod {
    QDateTime first;
    QDateTime last;
};

// Creates a new database file at path holding the empty table WWW
// (an existing file there is deleted first). Throws StepError.
void MakeLogMdb(const QString &path);

// Builds the three indexes and returns the first and last access time,
// or nullopt when the table is empty. Throws StepError.
std::optional<LogPeriod> MakeLogIndex(const QString &path);

} // namespace quilvo
