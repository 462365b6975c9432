#pragma once
// The rows of a server's list window for its CSV file, in the window's order,
// streamed from the server (ServerList::visitRows) by a thread of their own
// into a short queue, so that memory stays the same for ten rows or ten
// million and the window's events run while the server sorts: whileWaiting is
// called about ten times a second while no row has come. Each value is
// formatted as the grid shows it (GridValueText).
#include "analyzer/browse/ServerList.h"
#include "analyzer/output/CsvRowSource.h"
#include <QList>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace quilvo {

class ServerListCsvSource : public CsvRowSource {
public:
    // columns: the visible columns of the list, in order; rowCount: its count.
    ServerListCsvSource(ServerList &server, SqlCondition filter, ListSortTerm sort, QList<int> columns,
                        qint64 rowCount, std::function<void()> whileWaiting);
    // Ends a stream still running (its query killed on the server).
    ~ServerListCsvSource() override;

    void rewind() override;
    QStringList headings() const override;
    qint64 rowCount() const override { return m_rowCount; }
    bool next(QStringList &texts) override;

private:
    static constexpr size_t kQueuedRows = 4096;
    void stream();
    void stop();

    ServerList &m_server;
    SqlCondition m_filter;
    ListSortTerm m_sort;
    QList<int> m_columns;
    qint64 m_rowCount;
    std::function<void()> m_whileWaiting;

    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<QStringList> m_rows;
    bool m_ended = false;   // the stream has ended (m_failure: how)
    bool m_stopped = false; // the reader wants no more rows
    std::exception_ptr m_failure;
};

} // namespace quilvo
