#pragma once
// For GUI tests of long work: presses 中止 of the progress dialog once it shows.
#include "analyzer/import/PrgFrm.h"
#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace quilvo::test {

// Looks for a visible progress dialog every 100 ms from now on and presses
// its 中止 once. Start it before the work (with the event loop running).
inline void PressCancelWhenShown()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<PrgFrm *>(window); dialog && dialog->isVisible()) {
            dialog->Command1->click();
            return;
        }
    }
    QTimer::singleShot(100, &PressCancelWhenShown);
}

} // namespace quilvo::test
