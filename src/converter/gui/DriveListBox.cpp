/*
 * Offers the roots of the file system in native form and reports a choice made by the user through
 * driveChanged.
 */
#include "converter/gui/DriveListBox.h"
#include <QDir>

namespace quilvo::converter {

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent)
{
    // The roots are read once, here; a drive added later doesn't appear.
    for (const QFileInfo &root : QDir::drives())
        addItem(QDir::toNativeSeparators(root.absoluteFilePath()));
    // activated comes from the user alone, so setCurrentIndex in setDriveOf emits no driveChanged.
    connect(this, &QComboBox::activated, this, [this] { emit driveChanged(drive()); });
}

QString DriveListBox::drive() const
{
    return currentText();
}

void DriveListBox::setDriveOf(const QString &path)
{
    const QString native = QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
    int best = 0;
    for (int i = 0; i < count(); ++i) {
        if (native.startsWith(itemText(i), Qt::CaseInsensitive) && itemText(i).size() > itemText(best).size())
            best = i;
    }
    setCurrentIndex(best);
}

} // namespace quilvo::converter
