#pragma once
// Starts a planned Ping or Tracert and leaves it running: nothing waits for
// it and its result is not looked at. The one place that knows how each
// system starts a program with a hidden or a console window.
#include "analyzer/output/PingCommand.h"

namespace quilvo {

// Empty when the program started; otherwise why not, for a message. On Linux
// the output file is emptied (created) first, and the program's output and
// errors are appended to it by the system, not through a shell.
QString StartPing(const PingLaunch &launch);

} // namespace quilvo
