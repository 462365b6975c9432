#pragma once
// The hard copy of a result window: its contents as drawn on the screen, one
// page on the printer the user picks. Recorded into a QPicture and played
// onto the printer, so a PDF keeps real text and stays small. GUI thread only.
#include "analyzer/browse/ViewState.h"

class QWidget;

namespace quilvo {

struct BrowseContext;
struct CommonDialog;

// PrnBackC: 1 White, any other value AsOnScreen.
enum class PrintBackground { AsOnScreen, White };

struct HardCopyOptions {
    PrintBackground background = PrintBackground::White;
    ScreenMetrics metrics; // sizes a maximised list window for the print
};

// PrnBackC and ScreenMetrics of the run.
HardCopyOptions HardCopyOptionsOf(const BrowseContext &context);

// Asks for the printer (dialog.Printer, remembered for the next print);
// cancelled, nothing changes. A window maximised in an MDI area is printed
// at the area's inner size plus the frame (options.metrics) and maximised
// again; with White the window and its controls have a white background
// while printed, the grids and charts keeping their own colours. A print
// that fails shows the error report (Retry prints again). The window looks
// as before afterwards, whatever the answer.
void PrintHardCopy(QWidget &window, CommonDialog &dialog, const HardCopyOptions &options);

} // namespace quilvo
