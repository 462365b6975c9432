#pragma once
// A Qt SQL connection to a log database file, with the Jet-dialect SQL
// functions (SqlFunctions.h) registered. Each object owns a connection of its
// own name; use it from the thread that made it, and destroy every query and
// model on it before the object.
#include "common/ErrorReport.h"
#include "common/FileIdentity.h"
#include <QSqlDatabase>
#include <QString>
#include <optional>

class QSqlError;
struct sqlite3;

namespace quilvo {

enum class LogAccess {
    ReadWrite,
    ReadOnly // saved files opened in place are only read
};

class LogDatabase {
public:
    // Opens the existing file at path. Throws StepError.
    LogDatabase(const QString &path, LogAccess access);
    ~LogDatabase();
    LogDatabase(const LogDatabase &) = delete;
    LogDatabase &operator=(const LogDatabase &) = delete;

    QSqlDatabase database() const { return m_db; }
    const QString &connectionName() const { return m_name; }
    // The file the connection opened: the path may name another one later.
    // nullopt when the file was replaced while it was being opened.
    const std::optional<FileIdentity> &identity() const { return m_identity; }

private:
    QString m_name;
    QSqlDatabase m_db;
    std::optional<FileIdentity> m_identity;
};

// The SQLite connection under db; nullptr when its driver is not SQLite.
sqlite3 *SqliteHandleOf(const QSqlDatabase &db);

// The StepError for a failed Qt SQL call: its text, numbered with SQLite's
// result code so that the report can name a busy or damaged database (0 when
// the driver gives no code).
StepError SqlStepError(const QSqlError &error, const QString &context = {});

} // namespace quilvo
