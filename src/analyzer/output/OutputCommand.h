#pragma once
// The output command "出力" of the five result windows: the output selection
// dialog, then a hard copy of the window or its CSV file, each step under the
// error report (Retry runs it again from the start, Ignore skips it, Abort
// leaves the command). One object for the analyzer's run, so the dialog's
// values (OutputState) last between uses; owned by the main window. GUI
// thread only.
#include "analyzer/output/CsvTarget.h"
#include "common/Platform.h"
#include <functional>

class QWidget;

namespace quilvo {

struct BrowseContext;

class OutputCommand {
public:
    // The hard copy of a window; throws StepError.
    using HardCopy = std::function<void(QWidget &window)>;

    // context outlives the command. open: the shell's "Open" for the written
    // file. hardCopy: what the hard-copy choice runs (empty: nothing).
    OutputCommand(BrowseContext &context, ShellOpener open, HardCopy hardCopy);

    // window: a list window, a grid tally window or the chart window (any
    // other window is ignored); the dialog is shown over it.
    void Run(QWidget &window);

    const OutputState &state() const { return m_state; }

private:
    // The CSV file of window as OutputState names it. Throws StepError.
    void WriteCsv(QWidget &window);

    BrowseContext &m_context;
    ShellOpener m_open;
    HardCopy m_hardCopy;
    OutputState m_state;
};

} // namespace quilvo
