#include "analyzer/output/ServerListCsvSource.h"
#include "analyzer/browse/ListWindowText.h"

namespace quilvo {

ServerListCsvSource::ServerListCsvSource(ServerList &server, SqlCondition filter, ListSortTerm sort,
                                         QList<int> columns, qint64 rowCount, std::function<void()> whileWaiting)
    : m_server(server), m_filter(std::move(filter)), m_sort(std::move(sort)), m_columns(std::move(columns)),
      m_rowCount(rowCount), m_whileWaiting(std::move(whileWaiting))
{
}

ServerListCsvSource::~ServerListCsvSource()
{
    stop();
}

void ServerListCsvSource::stop()
{
    if (!m_thread.joinable())
        return;
    bool running = false;
    {
        const std::lock_guard lock(m_lock);
        m_stopped = true;
        running = !m_ended;
    }
    m_changed.notify_all();
    if (running)
        m_server.cancel(); // a query still sorting sends no row to stop at
    m_thread.join();
}

void ServerListCsvSource::rewind()
{
    stop();
    m_rows.clear();
    m_ended = m_stopped = false;
    m_failure = nullptr;
    m_thread = std::thread([this] { stream(); });
}

QStringList ServerListCsvSource::headings() const
{
    QStringList headings;
    for (const int column : m_columns)
        headings.append(LogColumnNames().value(column));
    return headings;
}

void ServerListCsvSource::stream()
{
    std::exception_ptr failure;
    try {
        m_server.visitRows(m_filter, m_sort, [this](const QVariantList &values) {
            QStringList texts;
            texts.reserve(m_columns.size());
            for (const int column : m_columns)
                texts.append(GridValueText(values.value(column)));
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [this] { return m_stopped || m_rows.size() < kQueuedRows; });
            if (m_stopped)
                return false;
            m_rows.push_back(std::move(texts));
            lock.unlock();
            m_changed.notify_all();
            return true;
        });
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(m_lock);
        m_ended = true;
        m_failure = failure;
    }
    m_changed.notify_all();
}

bool ServerListCsvSource::next(QStringList &texts)
{
    std::unique_lock lock(m_lock);
    while (m_rows.empty() && !m_ended) {
        if (m_changed.wait_for(lock, std::chrono::milliseconds(100)) == std::cv_status::timeout && m_whileWaiting) {
            lock.unlock();
            m_whileWaiting();
            lock.lock();
        }
    }
    if (!m_rows.empty()) {
        texts = std::move(m_rows.front());
        m_rows.pop_front();
        lock.unlock();
        m_changed.notify_all();
        return true;
    }
    if (m_failure)
        std::rethrow_exception(m_failure);
    return false;
}

} // namespace quilvo
