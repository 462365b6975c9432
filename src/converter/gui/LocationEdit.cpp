/*
 * A line edit that changes two reactions of its base class: the selection on focus and the Enter
 * key.
 */
#include "converter/gui/LocationEdit.h"
#include <QKeyEvent>

namespace quilvo::converter {

LocationEdit::LocationEdit(QWidget *parent) : QLineEdit(parent) {}

void LocationEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event); // selects all when tabbed into
    deselect();
    end(false);
}

void LocationEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The key ends here, so it neither emits returnPressed nor reaches a default button.
        focusNextChild();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace quilvo::converter
