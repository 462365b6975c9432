/*
 * Passes a fixed set of row batches round between two threads through a free queue and a full
 * queue, both guarded by one mutex. Finishing lets the storing side empty the full queue first,
 * whereas stopping ends takeEmpty at once, even with free batches left.
 */
#include "analyzer/import/BatchPipe.h"

namespace quilvo {

BatchPipe::BatchPipe(int depth)
{
    for (int i = 0; i < depth; ++i)
        m_batches.push_back(std::make_unique<RowBatch>());
    reset();
}

void BatchPipe::reset()
{
    std::lock_guard lock(m_mutex);
    m_free.clear();
    m_full.clear();
    for (const auto &batch : m_batches)
        m_free.push_back(batch.get());
    m_finished = false;
    m_stopped = false;
}

RowBatch *BatchPipe::takeEmpty()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopped || !m_free.empty(); });
    if (m_stopped)
        return nullptr;
    RowBatch *batch = m_free.front();
    m_free.pop_front();
    // The batch is in neither queue now, so it can be cleared without holding up the other side.
    lock.unlock();
    batch->clear();
    return batch;
}

void BatchPipe::pushFull(RowBatch *batch)
{
    {
        std::lock_guard lock(m_mutex);
        m_full.push_back(batch);
    }
    // Both sides wait on the one condition, each for its own predicate, hence notify_all.
    m_changed.notify_all();
}

void BatchPipe::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_changed.notify_all();
}

RowBatch *BatchPipe::takeFull()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_finished || !m_full.empty(); });
    if (m_full.empty())
        return nullptr;
    RowBatch *batch = m_full.front();
    m_full.pop_front();
    return batch;
}

void BatchPipe::giveBack(RowBatch *batch)
{
    {
        std::lock_guard lock(m_mutex);
        m_free.push_back(batch);
    }
    m_changed.notify_all();
}

void BatchPipe::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

} // namespace quilvo
