#pragma once
// Pictures of modal windows: the command that shows one runs its own event
// loop and returns only when the window closes, so the picture is taken from
// inside that loop and the window is then closed as its close box would.
#include <QImage>
#include <functional>

namespace quilvo::guide {

// Runs open (a command that shows a modal window) and returns the window's
// picture; a null image when no modal window appeared.
QImage GrabModal(const std::function<void()> &open);

// The picture of a widget once pending layout and paint events have run.
QImage GrabSettled(QWidget &widget);

} // namespace quilvo::guide
