/*
 * Supplies the analyzer's product values from the shared builder, and its description: fixed lines
 * closed by an empty one as a spacer, then the maker's lines.
 */
#include "analyzer/shell/AnalyzerProduct.h"
#include "common/SettingsStore.h"

namespace quilvo {

ProductInfo AnalyzerProductInfo()
{
    return BuiltProductInfo(kAnalyzerApplication);
}

QStringList DescriptionLines(const ProductInfo &info)
{
    return QStringList{
               QStringLiteral("for Windows9x/Me/NT4/2000/XP/2003"),
               QStringLiteral("Internet Information Server(Service)用"),
               QStringLiteral("ｱｸｾｽﾛｸﾞ解析ﾂｰﾙ"),
               QString(),
           } +
           MakerLines(info);
}

} // namespace quilvo
