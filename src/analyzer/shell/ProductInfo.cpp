/*
 * Fills the product record from build macros and turns it into display text.
 */
#include "analyzer/shell/ProductInfo.h"
#include "analyzer/shell/BuildInfo.h"
#include "common/SettingsStore.h"

namespace quilvo {

// The values are matched to the fields by position, so the order must follow the struct; the patch
// number lands in revision. The text macros must be string literals.
ProductInfo BuiltProductInfo()
{
    return {kAnalyzerApplication,           QUILVO_VERSION_MAJOR,
            QUILVO_VERSION_MINOR,           QUILVO_VERSION_PATCH,
            QStringLiteral(QUILVO_MAKER),   QStringLiteral(QUILVO_COMPANY),
            QStringLiteral(QUILVO_CONTACT), QStringLiteral(QUILVO_HOME_PAGE)};
}

// For example 2, 0 and 5 give "Ver. 2.0.5".
QString VersionText(const ProductInfo &info)
{
    return QStringLiteral("Ver. %1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision);
}

// The empty string makes a blank line before the maker.
QStringList DescriptionLines(const ProductInfo &info)
{
    return {
        QStringLiteral("for Windows9x/Me/NT4/2000/XP/2003"),
        QStringLiteral("Internet Information Server(Service)用"),
        QStringLiteral("ｱｸｾｽﾛｸﾞ解析ﾂｰﾙ"),
        QString(),
        QStringLiteral("作  者： ") + info.maker + QStringLiteral(" (") + info.company + QLatin1Char(')'),
        QStringLiteral("E-mail： ") + info.contact,
    };
}

} // namespace quilvo
