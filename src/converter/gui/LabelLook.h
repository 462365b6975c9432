#pragma once
// The looks the converter's labels share.
#include <QColor>

class QLabel;
class QWidget;

namespace quilvo::converter {

// label with its text in colour; returns label.
QLabel *Coloured(QLabel *label, const QColor &colour);
// lbConv: framed, bold, centred; shows which files a conversion type produces.
QLabel *MakeConversionLabel(QWidget *parent);

} // namespace quilvo::converter
