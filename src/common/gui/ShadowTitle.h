#pragma once
// A title drawn twice, a coloured shadow under a face laid a little aside,
// for the raised look of the version dialogs.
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

// faceOffset in pixels, from the shadow to the face. Both layers have
// transparent backgrounds.
ShadowTitle MakeShadowTitle(const QString &title, const QFont &font, const QColor &shadow, const QColor &face,
                            QPoint faceOffset, QWidget *parent);

} // namespace quilvo
