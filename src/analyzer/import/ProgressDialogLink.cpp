/*
 * Sets the caller's flag when the dialog asks to cancel, and lets the windows run through
 * RunEvents, which also restarts the interval.
 */
#include "analyzer/import/ProgressDialogLink.h"
#include "analyzer/import/PrgFrm.h"
#include <QCoreApplication>

namespace quilvo {

ProgressDialogLink::ProgressDialogLink(PrgFrm &dialog, bool &readCancel) : m_dialog(dialog), m_readCancel(readCancel)
{
    m_cancelConnection = QObject::connect(&dialog, &PrgFrm::cancelRequested, &dialog, [this] { m_readCancel = true; });
    m_sinceEvents.start();
}

ProgressDialogLink::~ProgressDialogLink()
{
    // The dialog outlives the link, so a later press would run the lambda with a destroyed this.
    QObject::disconnect(m_cancelConnection);
}

void ProgressDialogLink::RunEvents()
{
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

bool ProgressDialogLink::CancelAnswered(bool cancel)
{
    if (!cancel) {
        // Cleared before the events run, so a new press during them is kept.
        m_readCancel = false;
        m_dialog.EnableCancel();
        RunEvents();
    }
    return cancel;
}

} // namespace quilvo
