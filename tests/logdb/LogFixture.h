#pragma once
// Log databases for the database-file tests: made by the core's own schema,
// writer and index routines, as an import makes them.
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include <QByteArray>
#include <QFile>
#include <QString>
#include <sqlite3.h>
#include <string>

namespace quilvo::test {

// A log database at path with rows rows: row i has the address 10.0.x.y
// (tag in the third byte), an access time one second after the one before,
// starting 2024-01-01 00:00:00 plus offsetDays days. Indexed as after an import.
inline QString MakeLogFile(const QString &path, int rows, int tag = 0, int offsetDays = 0)
{
    MakeLogMdb(path);
    {
        LogTableWriter writer(path);
        const QDateTime start = QDateTime(QDate(2024, 1, 1).addDays(offsetDays), QTime(0, 0));
        for (int i = 0; i < rows; ++i) {
            const std::string address = "10." + std::to_string(tag) + "." + std::to_string(i / 256) + "." +
                                        std::to_string(i % 256);
            const std::string time = start.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            const std::string url = "/page" + std::to_string(i % 97) + ".htm";
            LogRow row;
            row.clientAddress = address;
            row.userName = "-";
            row.accessTime = time;
            row.bytes = i;
            row.status = "200(正常)";
            row.method = "GET";
            row.url = url;
            row.parameters = "q=検索";
            writer.append(row);
        }
    }
    MakeLogIndex(path);
    return path;
}

// Switches the log database at path to write-ahead-log mode and doubles its
// rows there; the returned connection (close it with sqlite3_close) keeps them
// in the log only, as a writer that has not checkpointed yet does. Null on a
// failure.
inline sqlite3 *DoubleRowsInWriteAheadLog(const QString &path)
{
    sqlite3 *writer = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &writer) != SQLITE_OK ||
        sqlite3_exec(writer,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                     "INSERT INTO WWW SELECT * FROM WWW ORDER BY rowid;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(writer);
        return nullptr;
    }
    return writer;
}

// A SQLite file at path holding only what sql creates.
inline QString MakeSqliteFile(const QString &path, const char *sql)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

inline QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace quilvo::test
