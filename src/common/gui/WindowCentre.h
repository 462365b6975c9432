#pragma once
// Places a window before it is shown.
class QWidget;

namespace quilvo {

// Centres window (sized to its layout first) on its owner's frame; a window
// without an owner stays where it is.
void CentreOnOwner(QWidget &window);
// Centres window (sized to its layout first) on the available area of its screen.
void CentreOnScreen(QWidget &window);

} // namespace quilvo
