#pragma once
// Places a window before it is shown.
class QPoint;
class QWidget;

namespace quilvo {

// The centre of owner's window: of its frame, or of its screen's available
// area while it is maximised (the window system may not have given it the
// maximised frame yet, as at start-up).
QPoint OwnerCentre(const QWidget &owner);
// Centres window (sized to its layout first) on its owner's window
// (OwnerCentre); a window without an owner stays where it is.
void CentreOnOwner(QWidget &window);
// Centres window (sized to its layout first) on the available area of its screen.
void CentreOnScreen(QWidget &window);

} // namespace quilvo
