/*
 * Runs SQL on a database file through SQLite and gathers the first column of each row as text.
 */
#include "support/DatabaseQuery.h"
#include <sqlite3.h>

namespace quilvo::test {

QStringList Query(const QString &database, const char *sql)
{
    sqlite3 *db = nullptr;
    QStringList values;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql,
            [](void *out, int, char **texts, char **) {
                static_cast<QStringList *>(out)->append(QString::fromUtf8(texts[0] ? texts[0] : "NULL"));
                return 0;
            },
            &values, nullptr);
    }
    // Called after a failed open too, since SQLite may still have handed out a handle.
    sqlite3_close(db);
    return values;
}

} // namespace quilvo::test
