/*
 * Guards the time entry at the two ways out of it, Enter and loss of focus. Both go through
 * CheckTime, which shows the message; a failed Enter leaves the text for correction, while a
 * failed focus change replaces it.
 */
#include "converter/gui/TimeEntryEdit.h"
#include "common/General.h"
#include "common/SettingsStore.h"
#include "converter/TimeEntry.h"
#include <QFocusEvent>
#include <QKeyEvent>

namespace quilvo::converter {
namespace {

// The message box without icon, with OK alone.
constexpr int kPlainOk = 0;
// Holds "hh:mm:ss" (8 characters); a date with a time needs at least 13 and doesn't fit.
constexpr int kMaxLength = 10;

} // namespace

TimeEntryEdit::TimeEntryEdit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(kMaxLength);
    setAlignment(Qt::AlignCenter);
}

bool TimeEntryEdit::CheckTime()
{
    if (ParseTimeEntry(text()))
        return true;
    // Without the flag, the focus lost to the box could start a second check.
    m_checking = true;
    ShowMsg(kConverterApplication, kTimeEntryMessage, kPlainOk);
    m_checking = false;
    return false;
}

void TimeEntryEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
}

void TimeEntryEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window taking the focus (a message box, the desktop) is no
    // leaving of the entry.
    const bool leftInWindow =
        event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    // CheckTime stands last because it shows the message; the other tests must rule that out
    // first.
    if (m_checking || !leftInWindow || CheckTime())
        return;
    setText(kDefaultTimeEntry);
    setFocus(Qt::OtherFocusReason);
}

void TimeEntryEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (CheckTime())
            focusNextChild();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace quilvo::converter
