#pragma once
// A directory entry of the settings window: Enter moves on as Tab does, and
// the caret goes to the end of the text when the entry gets the focus.
#include <QLineEdit>

namespace quilvo::converter {

class LocationEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LocationEdit(QWidget *parent);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace quilvo::converter
