#include "analyzer/import/ImportOffThread.h"
#include "analyzer/import/LoopThread.h"
#include <QElapsedTimer>
#include <QObject>
#include <exception>
#include <type_traits>

namespace quilvo {

namespace {

constexpr qint64 kReportMs = 50;

// The import thread's handler: each call is made on the thread of windowThread,
// which waits in its event loop meanwhile.
class WindowThreadRelay final : public ImportHandler {
public:
    WindowThreadRelay(ImportHandler &inner, QObject &windowThread) : m_inner(inner), m_windowThread(windowThread) {}

    ProgressReply report(int fileIndex, int fileCount, const QString &path, qint64 storedInFile, qint64 position,
                         qint64 length) override
    {
        // A file's start and end always reach the dialog; between them a report in each 50 ms. The reports
        // passed over answer Continue: a cancel request is told once, by the report that saw it.
        if (fileIndex == m_file && position < length && m_clock.isValid() && m_clock.elapsed() < kReportMs)
            return ProgressReply::Continue;
        m_file = fileIndex;
        m_clock.start();
        return call([&] { return m_inner.report(fileIndex, fileCount, path, storedInFile, position, length); });
    }
    void buildingIndexes() override
    {
        call([&] {
            m_inner.buildingIndexes();
            return true;
        });
    }
    bool confirmCancel() override { return call([&] { return m_inner.confirmCancel(); }); }
    FileCheckResult notNcsa(const QString &path, LogFileKind kind) override
    {
        return call([&] { return m_inner.notNcsa(path, kind); });
    }
    ErrorAction failed(const ImportFailure &failure) override
    {
        return call([&] { return m_inner.failed(failure); });
    }

private:
    template <typename Call> std::invoke_result_t<Call &> call(Call &&inner)
    {
        std::invoke_result_t<Call &> answer{};
        std::exception_ptr failure;
        QMetaObject::invokeMethod(
            &m_windowThread,
            [&] {
                try {
                    answer = inner();
                } catch (...) {
                    failure = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (failure)
            std::rethrow_exception(failure);
        return answer;
    }

    ImportHandler &m_inner;
    QObject &m_windowThread;
    int m_file = 0;
    QElapsedTimer m_clock;
};

} // namespace

void RunImportOffThread(ImportHandler &handler, const std::function<void(ImportHandler &relay)> &import)
{
    QObject windowThread;
    WindowThreadRelay relay(handler, windowThread);
    QEventLoop loop;
    RunWhileLoopRuns(loop, [&] { import(relay); });
}

} // namespace quilvo
