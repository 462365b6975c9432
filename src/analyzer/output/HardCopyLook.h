#pragma once
// How a window looks while its hard copy is printed: a maximised MDI child
// at normal size, and a white background. Undone when the object goes.
#include "analyzer/output/HardCopy.h"
#include <QList>
#include <QPalette>
#include <QPointer>

class QMdiSubWindow;

namespace quilvo {

class HardCopyLook {
public:
    HardCopyLook(QWidget &window, const HardCopyOptions &options);
    ~HardCopyLook();
    HardCopyLook(const HardCopyLook &) = delete;
    HardCopyLook &operator=(const HardCopyLook &) = delete;

private:
    struct SavedPalette {
        QPointer<QWidget> widget;
        QPalette palette;
        bool ownPalette;
        bool autoFill;
    };

    void unmaximise(QMdiSubWindow &host, const ScreenMetrics &metrics);
    void whiten(QWidget &window);
    SavedPalette save(QWidget &widget) const;

    QPointer<QMdiSubWindow> m_maximisedHost;
    QList<SavedPalette> m_saved; // restored last first
};

} // namespace quilvo
