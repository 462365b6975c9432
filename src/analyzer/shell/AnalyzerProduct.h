#pragma once
// The analyzer's product information and its version dialog's description.
#include "common/ProductInfo.h"

namespace quilvo {

// The build's values under the analyzer's title.
ProductInfo AnalyzerProductInfo();
// The version dialog's description, one entry per line.
QStringList DescriptionLines(const ProductInfo &info);

} // namespace quilvo
