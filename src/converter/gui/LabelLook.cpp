/*
 * Gives labels their shared looks through palette, font and frame, and hands the label back so
 * that calls can be nested.
 */
#include "converter/gui/LabelLook.h"
#include <QLabel>

namespace quilvo::converter {

QLabel *Coloured(QLabel *label, const QColor &colour)
{
    // Changing a copy of the label's own palette keeps its other colours.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel *MakeConversionLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace quilvo::converter
