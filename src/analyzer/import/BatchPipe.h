#pragma once
// The bounded hand-over of row batches from one reading thread to one storing
// thread. A few batches circulate, so memory stays flat whatever the file size.
#include "analyzer/import/RowBatch.h"
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace quilvo {

class BatchPipe {
public:
    explicit BatchPipe(int depth = 4);

    // Makes every batch free again for the next file. Neither side may be running.
    void reset();

    // Reading side. takeEmpty blocks until a batch is free; nullptr once the
    // storing side has stopped the pipe. The batch comes cleared.
    RowBatch *takeEmpty();
    void pushFull(RowBatch *batch);
    void finish(); // no more batches will come

    // Storing side. takeFull blocks until a batch is ready; nullptr when the
    // reading side has finished and every batch was taken.
    RowBatch *takeFull();
    void giveBack(RowBatch *batch);
    void stop(); // the rest is not wanted: wakes and ends the reading side

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<RowBatch>> m_batches;
    std::deque<RowBatch *> m_free;
    std::deque<RowBatch *> m_full;
    bool m_finished = false;
    bool m_stopped = false;
};

} // namespace quilvo
