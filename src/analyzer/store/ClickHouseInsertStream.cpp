/*
 * Sends the body of one INSERT from a thread of its own while the caller is still producing it.
 * send() and the sender's nextPiece() meet at a short queue under one mutex, and one condition
 * variable wakes whichever side waits. finish() closes the queue, joins the thread and passes on
 * its error; cancel() aborts instead.
 */
#include "analyzer/store/ClickHouseInsertStream.h"
#include "common/ErrorReport.h"

namespace quilvo {

ClickHouseInsertStream::ClickHouseInsertStream(const ClickHouseEndpoint &endpoint, std::string insertSql,
                                               std::function<bool()> cancelCheck)
    : m_client(endpoint)
{
    m_client.setCancelCheck(std::move(cancelCheck));
    // Started last, when the members run() uses are built and the cancel check is set.
    m_sender = std::thread([this, sql = std::move(insertSql)]() mutable { run(std::move(sql)); });
}

ClickHouseInsertStream::~ClickHouseInsertStream()
{
    cancel();
}

void ClickHouseInsertStream::run(std::string insertSql)
{
    std::exception_ptr failure;
    try {
        m_client.insertStreamed(insertSql, [this](std::string &piece) { return nextPiece(piece); });
    } catch (...) {
        failure = std::current_exception();
    }
    const std::lock_guard lock(m_lock);
    m_failure = failure;
    m_done = true;
    // With m_done set, a send() blocked on a full queue wakes and reports the failure.
    m_waiting.clear();
    m_changed.notify_all();
}

bool ClickHouseInsertStream::nextPiece(std::string &piece)
{
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return !m_waiting.empty() || m_ended; });
    // Queued pieces still go out after m_ended; an empty queue here means the body is complete.
    if (m_waiting.empty())
        return false;
    piece += m_waiting.front();
    m_waiting.pop_front();
    m_changed.notify_all();
    return true;
}

void ClickHouseInsertStream::rethrowFailure()
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void ClickHouseInsertStream::send(std::string piece)
{
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_waiting.size() < kWaitingPieces || m_done; });
    rethrowFailure();
    if (m_done || m_ended)
        throw StepError(QStringLiteral("the insert into the ClickHouse server has ended"));
    m_waiting.push_back(std::move(piece));
    m_changed.notify_all();
}

void ClickHouseInsertStream::finish()
{
    {
        const std::lock_guard lock(m_lock);
        m_ended = true;
        m_changed.notify_all();
    }
    if (m_sender.joinable())
        m_sender.join();
    rethrowFailure();
}

void ClickHouseInsertStream::cancel() noexcept
{
    if (!m_sender.joinable())
        return;
    // Comes before closing the queue, or nextPiece() would return false and a partial body could
    // pass for a whole one.
    m_client.cancel();
    {
        const std::lock_guard lock(m_lock);
        m_ended = true;
        m_waiting.clear();
        m_changed.notify_all();
    }
    m_sender.join();
}

} // namespace quilvo
