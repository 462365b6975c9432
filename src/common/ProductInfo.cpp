/*
 * Fills a ProductInfo from constants fixed at build time and formats it for display; the text
 * functions read just the structure they are given, so they work with other values too.
 */
#include "common/ProductInfo.h"
#include "common/BuildInfo.h"

namespace quilvo {

ProductInfo BuiltProductInfo(const QString &title)
{
    // Values are matched by position, so their order must follow the members of ProductInfo.
    return {title,
            QUILVO_VERSION_MAJOR,
            QUILVO_VERSION_MINOR,
            QUILVO_VERSION_PATCH,
            QStringLiteral(QUILVO_MAKER),
            QStringLiteral(QUILVO_COMPANY),
            QStringLiteral(QUILVO_CONTACT),
            QStringLiteral(QUILVO_HOME_PAGE)};
}

QString VersionText(const ProductInfo &info)
{
    return QStringLiteral("Ver. %1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision);
}

QStringList MakerLines(const ProductInfo &info)
{
    return {
        QStringLiteral("作  者： ") + info.maker + QStringLiteral(" (") + info.company + QLatin1Char(')'),
        QStringLiteral("E-mail： ") + info.contact,
    };
}

} // namespace quilvo
