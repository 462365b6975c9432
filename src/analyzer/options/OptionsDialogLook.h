#pragma once
// What the two option dialogs share in their look: the blue notes, the
// fixed frame and the place on the screen.
#include <Qt>
#include <span>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QRadioButton;
class QString;
class QWidget;

namespace quilvo {

// A fixed dialog frame: a title and a close box, no minimise or maximise.
inline constexpr Qt::WindowFlags kOptionsDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QLabel *BlueLabel(const QString &text, QWidget *parent);

// One option button per caption into buttons, added to column (whose widget
// holds them); named name + index, as control arrays are.
void AddOptionButtons(QBoxLayout &column, const QString &name, std::span<const char *const> captions,
                      std::span<QRadioButton *> buttons);

// OK and ｷｬﾝｾﾙ one under the other, named cmdOK and cmdCancel. Neither is a
// default button, so Enter in a text box never presses OK behind the user's back.
void AddDialogButtons(QBoxLayout &column, QPushButton &ok, QPushButton &cancel);

// Fixes the dialog at its design size, or larger where the installed font
// needs more room, so no text is cut; then centres it on its screen.
void FixAndCentre(QDialog &dialog, double widthTwips, double heightTwips);

} // namespace quilvo
