#pragma once
// The converter's product information and the texts of its version dialog.
#include "common/ProductInfo.h"
#include "converter/IisEnvironment.h"

namespace quilvo {

// The build's values under the title "Quilvo Convert".
ProductInfo ConverterProductInfo();
// The version dialog's description, one entry per line.
QStringList ConverterDescriptionLines(const ProductInfo &info);
// "OS : " + tag + " " + major.minor of the system.
QString OsLine(const SystemInfo &system);

} // namespace quilvo
