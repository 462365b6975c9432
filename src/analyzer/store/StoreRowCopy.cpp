#include "analyzer/store/StoreRowCopy.h"
#include "analyzer/logdb/RowSink.h"
#include "analyzer/store/LogStore.h"
#include <QByteArray>

namespace quilvo {

std::optional<qint64> AppendStoreRows(LogStore &from, RowSink &sink, const std::function<bool()> &keepGoing)
{
    qint64 rows = 0;
    bool stopped = false;
    std::array<QByteArray, 8> bytes; // the texts of the row being appended, in UTF-8
    const auto text = [&bytes](std::size_t column) {
        return std::string_view(bytes[column].constData(), bytes[column].size());
    };
    from.visitRows({}, RowOrder::Stored, [&](const StoredRow &row) {
        for (std::size_t i = 0; i < row.size(); ++i)
            bytes[i] = row[i].isValid() ? row[i].toString().toUtf8() : QByteArray();
        LogRow logRow;
        logRow.clientAddress = text(0);
        logRow.userName = text(1);
        logRow.accessTime = text(2);
        logRow.bytes = row[3].toLongLong();
        logRow.status = text(4);
        logRow.method = text(5);
        logRow.url = text(6);
        logRow.parameters = text(7);
        sink.append(logRow);
        ++rows;
        stopped = !keepGoing();
        return !stopped;
    });
    return stopped ? std::nullopt : std::optional<qint64>(rows);
}

} // namespace quilvo
