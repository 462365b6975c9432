#pragma once
// Work on a thread of its own while this thread's event loop runs: the base
// of the waits that must not freeze a window. GUI thread only.
#include <QEventLoop>
#include <functional>

namespace quilvo {

// Runs work on a thread of its own while loop runs here (the timers and the
// calls posted to this thread with it); returns once work has, throwing what
// it threw.
void RunWhileLoopRuns(QEventLoop &loop, const std::function<void()> &work);

} // namespace quilvo
