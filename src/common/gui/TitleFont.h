#pragma once
// The version dialogs' title font: Georgia bold italic. Where Georgia is not
// installed (Linux as a rule), the first installed family of a short list of
// serifs close to it that has a real italic.
#include <QFont>
#include <QStringList>

namespace quilvo {

// In order of likeness to Georgia; a Japanese serif last.
inline const QStringList kTitleFontFamilies{
    QStringLiteral("Georgia"),      QStringLiteral("Gelasio"),    QStringLiteral("C059"),
    QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif"), QStringLiteral("Liberation Serif"),
    QStringLiteral("IPAPMincho"),
};

QFont AboutTitleFont(double pointSize);

} // namespace quilvo
