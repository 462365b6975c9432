#pragma once
// A title drawn twice, a dark shadow laid a little right of and below a
// coloured face, for the raised look of the version dialogs.
#include <QColor>
#include <QPoint>
#include <array>

class QFont;
class QLabel;
class QString;
class QWidget;

namespace quilvo {

struct ShadowTitle {
    QWidget *widget;               // holds both layers, sized to them
    std::array<QLabel *, 2> layers; // 0 the shadow, 1 the face (on top)
};

// The shadow both version dialogs give their titles.
inline const QColor kTitleShadow(32, 32, 32);

// shadowOffset in pixels, from the face to the shadow (both coordinates 0 or
// more). Both layers have transparent backgrounds.
ShadowTitle MakeShadowTitle(const QString &title, const QFont &font, const QColor &shadow, const QColor &face,
                            QPoint shadowOffset, QWidget *parent);

} // namespace quilvo
