#pragma once
// What a long load's handler shares with PrgFrm: 中止 sets the ReadCancel
// flag, window events run at most every kEventInterval ms (a long load keeps
// the windows responsive without being slowed by them), and a cancel
// question answered No makes 中止 usable again. GUI thread only.
#include <QElapsedTimer>
#include <QMetaObject>

namespace quilvo {

class PrgFrm;

class ProgressDialogLink {
public:
    // dialog and readCancel (the ReadCancel flag) outlive the link.
    ProgressDialogLink(PrgFrm &dialog, bool &readCancel);
    ~ProgressDialogLink();
    ProgressDialogLink(const ProgressDialogLink &) = delete;
    ProgressDialogLink &operator=(const ProgressDialogLink &) = delete;

    // Interval between two runs of the event loop during a load, in ms.
    static constexpr qint64 kEventInterval = 30;

    PrgFrm &dialog() const { return m_dialog; }
    bool CancelRequested() const { return m_readCancel; }
    bool EventsDue() const { return m_sinceEvents.hasExpired(kEventInterval); }
    void RunEvents();
    // The answer to the cancel question, passed through; No (false) clears
    // ReadCancel and makes 中止 usable again.
    bool CancelAnswered(bool cancel);

private:
    PrgFrm &m_dialog;
    bool &m_readCancel;
    QElapsedTimer m_sinceEvents;
    QMetaObject::Connection m_cancelConnection;
};

} // namespace quilvo
