#pragma once
// Placement rules of the main window: what the stored keys mean at load and
// what is stored at close. Pure functions; the window applies them.
#include "analyzer/state/AnalyzerSettings.h"

namespace quilvo {

// The stored WinState values.
enum class WindowShowState : int { Normal = 0, Minimised = 1, Maximised = 2 };

// Left, top, width and height in twips.
struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipsRect &) const = default;
};

// The main window's placement as designed, used when WinState holds an unknown value.
inline constexpr TwipsRect kDesignPlacement{165, 855, 10290, 6105};

struct LoadPlacement {
    bool maximised = false;
    TwipsRect normal; // the normal placement (behind the maximised state when maximised)
};

// WinState 0 or 1: normal at the stored placement (a minimised exit reopens
// normal); 2: maximised; any other value: the design placement.
LoadPlacement PlacementAtLoad(const AnalyzerSettings &settings);

// Records the state at close; the placement only when the window is normal,
// so a maximised or minimised exit keeps the placement stored before.
void PlacementAtClose(AnalyzerSettings &settings, WindowShowState state, const TwipsRect &current);

} // namespace quilvo
