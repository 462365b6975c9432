#pragma once
// A tally window's count on a server: on a thread of its own, the window
// waiting with the busy pointer and, past a second, the progress dialog whose
// 中止 kills the query on the server. GUI thread only.
#include "analyzer/tally/StoreTallies.h"
#include <functional>

class QWidget;

namespace quilvo {

// Opens a store with opener and runs count on it, both on the thread of the
// work. True once count returned; false when 中止 ended it (the caller keeps
// what it showed). Throws the StepError of a failed count.
bool CountOnServer(QWidget *owner, const StoreTalliesOpener &opener,
                   const std::function<void(StoreTallies &store)> &count);

} // namespace quilvo
