/*
 * Opens an existing SQLite file through Qt SQL under a connection name of its own, then registers
 * the SQL functions on the raw handle beneath it. The constructor either completes or takes its
 * connection out of Qt's registry again before rethrowing; the destructor does the same at the end
 * of a normal life.
 */
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/SqlFunctions.h"
#include "common/ErrorReport.h"
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <atomic>
#include <sqlite3.h>

namespace quilvo {

namespace {

// Atomic, so objects made on different threads get different names; addDatabase would replace a
// connection of the same name.
QString UniqueConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("quilvo-log-%1").arg(++counter);
}

} // namespace

sqlite3 *SqliteHandleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    // The cast below is unchecked, so the type name must first show that the variant holds a
    // sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

LogDatabase::LogDatabase(const QString &path, LogAccess access) : m_name(UniqueConnectionName())
{
    const QFileInfo file(path);
    // QSQLITE would create a missing file when opening for writing.
    if (!file.isFile())
        throw StepError(QStringLiteral("cannot open database %1: no such file").arg(path), file_error::kNotFound);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    if (access == LogAccess::ReadOnly)
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    try {
        bool opened = false;
        m_identity = OpenIdentified(path, [this, &opened] { opened = m_db.open(); });
        if (!opened)
            throw SqlStepError(m_db.lastError(), QStringLiteral("cannot open database %1").arg(path));
        sqlite3 *handle = SqliteHandleOf(m_db);
        if (!handle)
            throw StepError(QStringLiteral("cannot open database %1: the SQL driver is not SQLite").arg(path));
        RegisterSqlFunctions(handle);
    } catch (...) {
        // The destructor does not run when a constructor throws. The member is emptied first
        // because removeDatabase expects no copy of the connection to remain.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw;
    }
}

LogDatabase::~LogDatabase()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

StepError SqlStepError(const QSqlError &error, const QString &context)
{
    const QString text = error.text();
    return StepError(context.isEmpty() ? text : context + QStringLiteral(": ") + text, error.nativeErrorCode().toInt());
}

} // namespace quilvo
