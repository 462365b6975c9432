#pragma once
// An import into a store across the network, run on a thread of its own while
// the window's thread keeps its event loop running: a server that stops
// answering (the stage's creation, a batch waiting for room to be sent, the
// final move) never freezes the window, and the error report comes when the
// read timeout ends the request.
#include "analyzer/import/ImportHandler.h"
#include <functional>

namespace quilvo {

// Runs import on a thread of its own with a handler that hands every call to
// handler on the calling thread (progress at most every 50 ms, the dialog's
// own pace). Returns once import has; throws what it threw.
void RunImportOffThread(ImportHandler &handler, const std::function<void(ImportHandler &relay)> &import);

} // namespace quilvo
