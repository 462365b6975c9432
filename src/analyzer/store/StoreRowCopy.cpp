/*
 * Streams one store's rows into a sink one at a time, so the copy itself gathers none of them.
 */
#include "analyzer/store/StoreRowCopy.h"
#include "analyzer/logdb/RowSink.h"
#include "analyzer/store/LogStore.h"

namespace quilvo {

std::optional<qint64> AppendStoreRows(LogStore &from, RowSink &sink, const std::function<bool()> &keepGoing)
{
    qint64 rows = 0;
    bool stopped = false;
    from.visitRows({}, RowOrder::Stored, [&](const StoredRow &row) {
        // A NULL text arrives as an empty one, as the file's writer stores it.
        LogRow logRow;
        logRow.clientAddress = row.texts[0];
        logRow.userName = row.texts[1];
        logRow.accessTime = row.texts[2];
        // Column 3 is the byte count, taken as a number and not from texts[3].
        logRow.bytes = row.sentBytes;
        logRow.status = row.texts[4];
        logRow.method = row.texts[5];
        logRow.url = row.texts[6];
        logRow.parameters = row.texts[7];
        sink.append(logRow);
        ++rows;
        // Asked after the append: the row at which the copy stops is already in the sink.
        stopped = !keepGoing();
        return !stopped;
    });
    return stopped ? std::nullopt : std::optional<qint64>(rows);
}

} // namespace quilvo
