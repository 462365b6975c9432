#pragma once
// Pictures of modal windows: the command that shows one runs its own event
// loop and returns only when the window closes, so the picture is taken from
// inside that loop and the window is then closed as its close box would.
#include <QImage>
#include <QStringList>
#include <functional>

class QWidget;

namespace quilvo::guide {

// Runs open (a command that shows a modal window) and returns the window's
// picture; a null image when no modal window appeared. inspect, when given,
// sees the window after the picture is taken, before it closes.
QImage GrabModal(const std::function<void()> &open, const std::function<void(QWidget &)> &inspect = {});

// What window shows as text: its title, its labels, the texts of its boxes
// and its controls' tooltips.
QStringList ShownTexts(const QWidget &window);

// The picture of a widget once pending layout and paint events have run.
QImage GrabSettled(QWidget &widget);

} // namespace quilvo::guide
