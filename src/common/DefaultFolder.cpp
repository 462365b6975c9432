#include "common/DefaultFolder.h"
#include "common/General.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quilvo::platform {
namespace {

QString withSeparator(const QString &directory)
{
    return directory.endsWith(QLatin1Char('/')) || directory.endsWith(QDir::separator())
               ? directory
               : directory + QDir::separator();
}

} // namespace

QString ChooseDefaultFolder(const QString &appDir, const QString &documents, const QString &home)
{
    if (DirWritable(appDir))
        return appDir;
    if (!documents.isEmpty() && QFileInfo(documents).isDir() && DirWritable(documents))
        return documents;
    return home;
}

QString DefaultFolder(const QString &appDir)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return ChooseDefaultFolder(appDir, documents.isEmpty() ? QString() : withSeparator(QDir::toNativeSeparators(documents)),
                               withSeparator(QDir::toNativeSeparators(QDir::homePath())));
}

} // namespace quilvo::platform
