/*
 * Copies rows between a database file and a server in either direction, through the same create,
 * open, commit and finish steps of an import target, and turns a store's rows into tab-separated
 * text for comparison.
 */
#include "ServerRows.h"
#include "analyzer/logdb/FileImportTarget.h"
#include "analyzer/logdb/ImportTarget.h"
#include "analyzer/logdb/RowSink.h"
#include "analyzer/store/ClickHouseStore.h"
#include "analyzer/store/FileStore.h"
#include "analyzer/store/StoreRowCopy.h"

namespace quilvo::test {

namespace {

void CopyRows(LogStore &from, ImportTarget &to)
{
    to.create();
    {
        // The inner block destroys the sink after its commit and before finish() is called on the
        // target.
        const std::unique_ptr<RowSink> sink = to.open();
        AppendStoreRows(from, *sink, [] { return true; });
        sink->commit();
    }
    to.finish();
}

} // namespace

void CopyFileIntoServer(const QString &path, const ClickHouseEndpoint &endpoint)
{
    FileStore file(path);
    // The temporary store lives until the end of this full expression, so it outlasts the whole
    // copy.
    CopyRows(file, *OpenClickHouseStore(endpoint)->importTarget());
}

void CopyServerIntoFile(const ClickHouseEndpoint &endpoint, const QString &path)
{
    FileImportTarget file(path);
    CopyRows(*OpenClickHouseStore(endpoint), file);
}

QStringList StoredRows(LogStore &store)
{
    QStringList rows;
    store.visitRows({}, RowOrder::TimeThenAll, [&rows](const StoredRow &row) {
        QStringList texts;
        for (const std::string_view text : row.texts)
            texts << QString::fromUtf8(text.data(), qsizetype(text.size()));
        rows << texts.join(QLatin1Char('\t'));
        return true;
    });
    return rows;
}

} // namespace quilvo::test
