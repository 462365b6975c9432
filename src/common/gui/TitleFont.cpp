/*
 * Takes the first listed family that is installed with a slanted style, then applies size, bold
 * and italic.
 */
#include "common/gui/TitleFont.h"
#include <QFontDatabase>
#include <algorithm>

namespace quilvo {
namespace {

bool HasItalic(const QString &family)
{
    // Qt can slant an upright face artificially, so the family's style names are what shows a real
    // italic.
    const QStringList styles = QFontDatabase::styles(family);
    return std::ranges::any_of(styles, [](const QString &style) {
        return style.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
               style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive);
    });
}

} // namespace

QFont AboutTitleFont(double pointSize)
{
    // Stays in force when no family qualifies; the serif hint then guides Qt's substitution.
    QFont font(kTitleFontFamilies.first());
    font.setStyleHint(QFont::Serif);
    for (const QString &family : kTitleFontFamilies) {
        if (QFontDatabase::hasFamily(family) && HasItalic(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setPointSizeF(pointSize);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

} // namespace quilvo
