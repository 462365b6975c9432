#pragma once
// What a program of the tool set says about itself: title, version, maker and
// addresses, fixed by the build.
#include <QString>
#include <QStringList>

namespace quilvo {

struct ProductInfo {
    QString title;
    int major = 0, minor = 0, revision = 0;
    QString maker, company, contact;
    QString homePage; // also where the operation guide can be downloaded
};

// The values of this build (project version and build settings) under title.
ProductInfo BuiltProductInfo(const QString &title);
// "Ver. " + major.minor.revision
QString VersionText(const ProductInfo &info);
// The version dialogs' last description lines: the maker with the company,
// then the contact address.
QStringList MakerLines(const ProductInfo &info);

} // namespace quilvo
