#pragma once
// The window a dialog of the prompt seam belongs to, so that it opens over
// that window and gets no task bar entry of its own.
class QWidget;

namespace quilvo {

// The open modal dialog, else the active window, else the visible main
// window (or any visible window) of the application: a progress window that
// has just closed leaves no active window behind. Null when no window is on
// the screen.
QWidget *DialogOwner();

} // namespace quilvo
