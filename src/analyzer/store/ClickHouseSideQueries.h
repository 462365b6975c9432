#pragma once
// Queries that run beside a client's own, each on a thread with a client of
// its own on the same endpoint, so that the server answers them at once. The
// main client's cancel (its check, or cancel() from any thread) ends them
// too: a cancelled piece of work kills every query it started.
#include "analyzer/store/ClickHouseClient.h"
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quilvo {

class ClickHouseSideQueries {
public:
    explicit ClickHouseSideQueries(ClickHouseClient &main) : m_main(main) {}
    // Cancels those still running (the main work failed) and waits for them.
    ~ClickHouseSideQueries();
    ClickHouseSideQueries(const ClickHouseSideQueries &) = delete;
    ClickHouseSideQueries &operator=(const ClickHouseSideQueries &) = delete;

    // Runs work on a thread of its own with a client of its own.
    void start(std::function<void(ClickHouseClient &client)> work);
    // True once one of them failed: the main query may stop early.
    bool failed() const { return m_failed; }
    // Waits for all of them, asking the main client's cancel check about ten
    // times a second meanwhile; rethrows a failure as soon as one fails.
    void finish();

private:
    struct Side {
        std::unique_ptr<ClickHouseClient> client;
        std::thread thread;
        std::exception_ptr failure;
        bool done = false; // under m_lock
    };

    ClickHouseClient &m_main;
    std::vector<std::unique_ptr<Side>> m_sides;
    std::atomic<bool> m_failed{false};
    std::mutex m_lock;
    std::condition_variable m_doneChanged;
};

} // namespace quilvo
