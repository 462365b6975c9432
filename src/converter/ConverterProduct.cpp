/*
 * Supplies the texts of the version dialog. The description is fixed lines, an empty line and then
 * the maker's lines taken from the product information.
 */
#include "converter/ConverterProduct.h"
#include "common/SettingsStore.h"

namespace quilvo {

ProductInfo ConverterProductInfo()
{
    return BuiltProductInfo(kConverterApplication);
}

QStringList ConverterDescriptionLines(const ProductInfo &info)
{
    return QStringList{
               QStringLiteral("for WindowsNT4/2000/XP/2003"),
               QStringLiteral("Internet Information Server(Service)用"),
               QStringLiteral("ｱｸｾｽﾛｸﾞ自動ｺﾝﾊﾞｰﾄﾂｰﾙ"),
               QString(),
           } +
           MakerLines(info);
}

// Tag "NT" with 5 and 1 gives "OS : NT 5.1".
QString OsLine(const SystemInfo &system)
{
    return QStringLiteral("OS : %1 %2.%3").arg(system.osTag).arg(system.osMajor).arg(system.osMinor);
}

} // namespace quilvo
