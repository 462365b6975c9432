/*
 * Maps the stored window state to a placement at load, and back at close.
 */
#include "analyzer/shell/WindowPlacement.h"

namespace quilvo {

LoadPlacement PlacementAtLoad(const AnalyzerSettings &settings)
{
    switch (settings.winState) {
    case int(WindowShowState::Normal):
    case int(WindowShowState::Minimised):
        return {false, {settings.mainLeft, settings.mainTop, settings.mainWidth, settings.mainHeight}};
    // The stored placement is not used here; restoring the window shows the design one.
    case int(WindowShowState::Maximised):
        return {true, kDesignPlacement};
    default:
        return {false, kDesignPlacement};
    }
}

void PlacementAtClose(AnalyzerSettings &settings, WindowShowState state, const TwipsRect &current)
{
    // The state is stored even when the placement below is skipped.
    settings.winState = int(state);
    if (state != WindowShowState::Normal)
        return;
    settings.mainLeft = current.left;
    settings.mainTop = current.top;
    settings.mainWidth = current.width;
    settings.mainHeight = current.height;
}

} // namespace quilvo
