/*
 * Builds a title from two labels with the same text and font in one holder widget, the shadow
 * shifted and the face raised above it.
 */
#include "common/gui/ShadowTitle.h"
#include <QLabel>

namespace quilvo {
namespace {

QLabel *TitleLayer(const QString &title, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(title, parent);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->adjustSize();
    return label;
}

} // namespace

ShadowTitle MakeShadowTitle(const QString &title, const QFont &font, const QColor &shadow, const QColor &face,
                            QPoint shadowOffset, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    QLabel *under = TitleLayer(title, font, shadow, holder);
    QLabel *over = TitleLayer(title, font, face, holder);
    under->move(shadowOffset);
    over->raise();
    // No layout sizes the holder, so it is computed: a face of 200 × 40 with offset (2, 3) needs
    // 202 × 43, or the shadow would be clipped.
    holder->setFixedSize(over->width() + shadowOffset.x(), over->height() + shadowOffset.y());
    return {holder, {under, over}};
}

} // namespace quilvo
