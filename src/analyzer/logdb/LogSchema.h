#pragma once
// The log table WWW: eight columns in fixed order, three single-column indexes.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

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

// The database file at path and the files SQLite keeps beside it (its journals).
QStringList DatabaseFilesOf(const QString &path);

// Creates a new database file at path holding the empty table WWW
// (an existing file there is deleted first). Throws StepError.
void MakeLogMdb(const QString &path);

// Makes the 接続日時 index of an empty WWW in db, for a loader that keeps it
// while the rows arrive: they come nearly in time order, so each lands at the
// index's end, which costs less than sorting them all afterwards. MakeLogIndex
// then builds the other two. Throws StepError.
void MakeTimeIndex(sqlite3 *db, const QString &path);

// Builds the three indexes (with the fast NOCASE order) and returns the first
// and last access time, or nullopt when the table is empty. Throws StepError.
std::optional<LogPeriod> MakeLogIndex(const QString &path);

// Builds the indexes of WWW in db (at path, for the messages) with whatever
// NOCASE order db has. Throws StepError.
void BuildLogIndexes(sqlite3 *db, const QString &path);

// The first and last access time of WWW in the open database db (at path, for
// the messages), or nullopt when the table is empty. Throws StepError.
std::optional<LogPeriod> ReadLogPeriod(sqlite3 *db, const QString &path);

// True when WWW of the database schema ("main", or an attached one) in db
// (at path, for the messages) has exactly the eight columns of this program
// by name, in whatever order. Throws StepError.
bool HasLogColumnNames(sqlite3 *db, const char *schema, const QString &path);

// Drops the three indexes of WWW in db, where present, so that a bulk insert
// runs without them; MakeLogIndex builds them again. Throws StepError.
void DropLogIndexes(sqlite3 *db, const QString &path);

} // namespace quilvo
