#pragma once
// Applies the placement rules to a top-level window and reads its current
// placement back. Left and top are the outer (frame) position, width and
// height the window's own size; all in twips of the window's logical DPI.
#include "analyzer/shell/WindowPlacement.h"

class QWidget;

namespace quilvo {

// Before the window is shown: the normal placement, and the maximised state when asked for.
void ApplyPlacement(QWidget &window, const LoadPlacement &placement);
// The state the window is in now (minimised wins over maximised).
WindowShowState ShowStateOf(const QWidget &window);
// The window's current placement in twips.
TwipsRect CurrentPlacement(const QWidget &window);

} // namespace quilvo
