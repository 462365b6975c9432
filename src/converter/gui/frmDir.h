#pragma once
// "ﾃﾞｨﾚｸﾄﾘ指定": picks, or creates, a directory for a location entry of the
// settings window.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace quilvo::converter {

class DirListBox;
class DriveListBox;
class FileListBox;

class frmDir : public QDialog {
    Q_OBJECT
public:
    // dirPath: the directory handed in (DirPath); empty starts in programDir.
    frmDir(const QString &dirPath, const QString &programDir, QWidget *parent);

    // DirPath: after OK the highlighted directory, otherwise the one handed in.
    QString dirPath() const { return m_dirPath; }

    std::array<QLabel *, 3> Label1;
    DriveListBox *Drive1;
    DirListBox *Dir1;
    FileListBox *File1; // for looking only
    std::array<QPushButton *, 3> cmd; // OK, ｷｬﾝｾﾙ, ﾃﾞｨﾚｸﾄﾘ作成

private:
    void Choose();
    void MakeNewDirectory();

    QString m_dirPath;
};

// Shows frmDir modally over owner and returns DirPath.
QString PickDirectory(const QString &dirPath, const QString &programDir, QWidget *owner);

} // namespace quilvo::converter
