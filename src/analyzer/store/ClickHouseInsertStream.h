#pragma once
// One INSERT whose body is sent while it is being made: pieces handed over
// here go out from a sender thread of its own, on a connection of its own,
// so parsing and sending overlap. At most two pieces wait, so memory stays
// flat however many rows follow.
#include "analyzer/store/ClickHouseClient.h"
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace quilvo {

class ClickHouseInsertStream {
public:
    // Starts "insertSql" (an INSERT ... FORMAT ...) at once; cancelCheck
    // (empty: none) is asked on the sender thread.
    ClickHouseInsertStream(const ClickHouseEndpoint &endpoint, std::string insertSql,
                           std::function<bool()> cancelCheck = {});
    ~ClickHouseInsertStream(); // an unfinished stream is cancelled
    ClickHouseInsertStream(const ClickHouseInsertStream &) = delete;
    ClickHouseInsertStream &operator=(const ClickHouseInsertStream &) = delete;

    // Queues piece, waiting while two pieces wait already. Throws the
    // sender's error (a StepError) once the INSERT has failed.
    void send(std::string piece);
    // Ends the body and waits for the server to take the INSERT. Throws its error.
    void finish();
    // Ends the INSERT on the server without taking it. Never throws.
    void cancel() noexcept;

private:
    static constexpr size_t kWaitingPieces = 2;

    void run(std::string insertSql);
    bool nextPiece(std::string &piece); // the sender's side
    void rethrowFailure();

    ClickHouseClient m_client;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::string> m_waiting;
    bool m_ended = false;
    bool m_done = false;
    std::exception_ptr m_failure;
    std::thread m_sender;
};

} // namespace quilvo
