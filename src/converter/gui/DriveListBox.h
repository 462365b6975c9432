#pragma once
// The drive list of the directory dialogs: the roots of the file system
// ("C:\", "D:\" on Windows; "/" elsewhere).
#include <QComboBox>

namespace quilvo::converter {

class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget *parent);

    // The root shown, with its trailing separator (native).
    QString drive() const;
    // Selects the root that path lies on (the first root when none matches).
    void setDriveOf(const QString &path);

signals:
    // The user chose another root.
    void driveChanged(const QString &drive);
};

} // namespace quilvo::converter
