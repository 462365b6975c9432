#include "analyzer/store/ClickHouseSideQueries.h"
#include <algorithm>
#include <chrono>

namespace quilvo {

ClickHouseSideQueries::~ClickHouseSideQueries()
{
    {
        const std::lock_guard lock(m_lock);
        for (const auto &side : m_sides) {
            if (!side->done)
                side->client->cancel();
        }
    }
    for (const auto &side : m_sides) {
        if (side->thread.joinable())
            side->thread.join();
    }
}

void ClickHouseSideQueries::start(std::function<void(ClickHouseClient &client)> work)
{
    auto side = std::make_unique<Side>();
    side->client = std::make_unique<ClickHouseClient>(m_main.endpoint());
    // Asked on the side's thread: the main client's flag is atomic, its check is not the side's to ask.
    side->client->setCancelCheck([&main = m_main] { return main.cancelled(); });
    Side &running = *side;
    m_sides.push_back(std::move(side));
    running.thread = std::thread([this, &running, work = std::move(work)] {
        std::exception_ptr failure;
        try {
            work(*running.client);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(m_lock);
        running.failure = failure;
        running.done = true;
        if (failure)
            m_failed = true;
        m_doneChanged.notify_all();
    });
}

void ClickHouseSideQueries::finish()
{
    std::unique_lock lock(m_lock);
    // A failure ends the wait at once: the destructor cancels the others.
    const auto ended = [this] {
        return m_failed || std::all_of(m_sides.begin(), m_sides.end(), [](const auto &side) { return side->done; });
    };
    while (!m_doneChanged.wait_for(lock, std::chrono::milliseconds(100), ended)) {
        lock.unlock();
        m_main.checkCancel(); // the sides see it and end their queries
        lock.lock();
    }
    for (const auto &side : m_sides) {
        if (side->failure)
            std::rethrow_exception(side->failure);
    }
}

} // namespace quilvo
