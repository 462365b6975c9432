#pragma once
// The processing-time entry txtGo: the whole text is selected when it gets the
// focus; Enter moves on only from a valid time; leaving it with anything else
// shows "ここには時刻を入力してください。", puts "3:00" in and keeps the focus.
#include <QLineEdit>

namespace quilvo::converter {

class TimeEntryEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeEntryEdit(QWidget *parent);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // False (after the message) when the text is no time.
    bool CheckTime();

    bool m_checking = false; // the message box itself takes the focus away
};

} // namespace quilvo::converter
