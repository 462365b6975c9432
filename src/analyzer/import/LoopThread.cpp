#include "analyzer/import/LoopThread.h"
#include <exception>
#include <thread>

namespace quilvo {

void RunWhileLoopRuns(QEventLoop &loop, const std::function<void()> &work)
{
    std::exception_ptr error;
    // Posted before exec() runs, the quit still ends it: posted calls wait for the loop.
    std::thread thread([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    thread.join();
    if (error)
        std::rethrow_exception(error);
}

} // namespace quilvo
