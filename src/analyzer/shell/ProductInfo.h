#pragma once
// What the program says about itself: title, version, maker and addresses,
// fixed by the build, and the texts of the version dialog made from them.
#include <QString>
#include <QStringList>

namespace quilvo {

struct ProductInfo {
    QString title;
    int major = 0, minor = 0, revision = 0;
    QString maker, company, contact;
    QString homePage; // also where the operation guide can be downloaded
};

// The values of this build (project version and build settings).
ProductInfo BuiltProductInfo();
// "Ver. " + major.minor.revision
QString VersionText(const ProductInfo &info);
// The version dialog's description, one entry per line.
QStringList DescriptionLines(const ProductInfo &info);

} // namespace quilvo
