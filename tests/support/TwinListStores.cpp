/*
 * Generates one list of access rows, sorts it by all its columns and writes that same list twice:
 * row by row into a new SQLite file, then as one INSERT into a ClickHouse table. TwinRows fixes
 * the content and the order, and WriteTwinListStores carries them over. The rows have to reach the
 * file already sorted, since SQLite hands out rowids as they arrive.
 */
#include "support/TwinListStores.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/store/ClickHouseSql.h"
#include "analyzer/store/ClickHouseTable.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <QtTest>
#include <algorithm>
#include <random>
#include <tuple>

namespace quilvo::test {

namespace {

// Texts are kept as UTF-8 bytes so that key() compares them byte by byte. The tuple it returns
// refers to the row's own members and must not outlive the row.
struct TwinRow {
    QByteArray client, user, time;
    qint64 bytes = 0;
    QByteArray status, method, url, parameters;
    // The server's tie order: time, then every column as stored.
    auto key() const { return std::tie(time, client, user, bytes, status, method, url, parameters); }
};

// count includes the identical rows: 1000 gives 700 random ones and 300 twins, while a count below
// 300 still gives the 300 twins.
std::vector<TwinRow> TwinRows(int count)
{
    static const char *const clients[] = {"10.0.0.1", "Host.Example.COM", "host.example.com", "192.168.1.9"};
    static const char *const users[] = {"-", "Alice", "alice", "ALICE", "Ärger", "ärger"};
    static const char *const statuses[] = {"200", "304", "404", "500"};
    static const char *const methods[] = {"GET", "get", "POST"};
    static const char *const urls[] = {"/index.html", "/Index.html", "/a/B.gif", "/a/b.gif", "/日本語.html",
                                       "/Ä.gif",      "/ä.gif",      "/z",       "/it's\\x"};
    static const char *const parameters[] = {"", "q=1", "Q=1", "q=2"};
    // The fixed seed and plain remainders give the same rows on each run. The braces below draw
    // from left to right, so reordering the fields changes the data.
    std::mt19937 random(7);
    std::vector<TwinRow> rows;
    for (int i = 0; i < count - kTwinRows; ++i) {
        const int second = int(random() % 40); // about seventy rows a second
        // A second of 27 becomes 2021-03-02 10:00:07.
        rows.push_back({clients[random() % 4], users[random() % 6],
                        QByteArray("2021-03-") + (second < 20 ? "01" : "02") + " 10:00:" +
                            QByteArray::number(second % 20).rightJustified(2, '0'),
                        qint64(random() % 5) * 100, statuses[random() % 4], methods[random() % 3],
                        urls[random() % 9], parameters[random() % 4]});
    }
    for (int i = 0; i < kTwinRows; ++i)
        rows.push_back({"10.9.9.9", kTwinUser, "2021-03-01 10:00:05", 42, "200", "GET", "/twin", ""});
    // std::sort may swap rows with equal keys, which does no harm because such rows agree in every
    // column.
    std::sort(rows.begin(), rows.end(), [](const TwinRow &a, const TwinRow &b) { return a.key() < b.key(); });
    return rows;
}

} // namespace

void WriteTwinListStores(const QString &path, const ClickHouseEndpoint &endpoint, int count)
{
    const std::vector<TwinRow> rows = TwinRows(count);
    MakeLogMdb(path);
    {
        // The block ends the query and closes the file before MakeLogIndex takes the same path.
        LogDatabase file(path, LogAccess::ReadWrite);
        QSqlDatabase db = file.database();
        QVERIFY(db.transaction());
        QSqlQuery insert(db);
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO WWW VALUES (?, ?, ?, ?, ?, ?, ?, ?)")));
        for (const TwinRow &row : rows) {
            // The INSERT names no columns, so the values must follow the table's column order.
            // Binding starts again at the first placeholder after each exec.
            for (const QVariant &value : QVariantList{QString::fromUtf8(row.client), QString::fromUtf8(row.user),
                                                      QString::fromUtf8(row.time), row.bytes,
                                                      QString::fromUtf8(row.status), QString::fromUtf8(row.method),
                                                      QString::fromUtf8(row.url), QString::fromUtf8(row.parameters)})
                insert.addBindValue(value);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        QVERIFY(db.commit());
    }
    MakeLogIndex(path);

    ClickHouseClient client(endpoint);
    // Into a cluster's Distributed WWW: back once every shard holds its rows.
    if (!endpoint.cluster.isEmpty())
        client.setSetting("insert_distributed_sync", "1");
    const ClickHouseTable table(endpoint);
    table.create(client);
    std::string values;
    for (const TwinRow &row : rows) {
        // Texts pass through ClickHouseString because one of the URLs holds a quote and a
        // backslash; the byte count goes in bare.
        values += (values.empty() ? "(" : ", (") + ClickHouseString(row.client.toStdString()) + ", " +
                  ClickHouseString(row.user.toStdString()) + ", " + ClickHouseString(row.time.toStdString()) +
                  ", " + std::to_string(row.bytes) + ", " + ClickHouseString(row.status.toStdString()) + ", " +
                  ClickHouseString(row.method.toStdString()) + ", " + ClickHouseString(row.url.toStdString()) +
                  ", " + ClickHouseString(row.parameters.toStdString()) + ")";
    }
    client.execute("INSERT INTO " + table.readName() + " (" + ClickHouseTable::ColumnList() + ") VALUES " + values);
}

} // namespace quilvo::test
